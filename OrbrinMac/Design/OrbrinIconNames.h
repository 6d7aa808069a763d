/*
 * Lists the icons as enumerators whose numeric values serve as indexes into the icon table, and
 * gives the count that sizes that table.
 */
#pragma once

// The closed set of icon names, in declaration order. Their raw values are
// the names that backend records carry for user-chosen icons.
enum class OrbrinIconName {
    // The values are implicit, starting with 0 for home and 1 for bell. Inserting or moving a name
    // shifts the ones after it, so the table rows must move in step.
    home, bell, squareCheckBig, messageCircle, moreHorizontal, calendarDays, folder, timer,
    settings, building2, globe2, star, sparkles, checkCircle2, circle, circleDot,
    check, x, xCircle, plus, trash2, pencil, copy, mic,
    share2, link2, lock, lockOpen, undo2, sun, moon, clock,
    calendar, repeat, flag, tag, user, users, userCheck, userPlus,
    mail, inbox, search, filter, paperclip, send, arrowUp, reply,
    cornerDownLeft, messageSquare, messagesSquare, atSign, hash, zap, heart, thumbsUp,
    smile, circleAlert, triangleAlert, helpCircle, info, shieldCheck, listChecks, fileText,
    file, table2, chevronRight, chevronLeft, chevronDown, play, stop, logOut,
    eye, archive, bellOff, briefcase, projects, layers, camera, picture,
    mapPin, calendarPlus, palette, lockKeyhole, upload, monitor, checkCheck, alarmClock,
    messageSquarePlus, phone, trendingUp, wallet, megaphone, calendarRange, layoutGrid, handshakeCrm,
    circleDollarSign, barChart3, arrowUpRight, kanban, trophy, history, rotateCcw, target,
    download, bookmark, rocket, shoppingBag, store, leaf, sprout, coffee,
    lightbulb, gift, music, plane, brush, library, box, gem,
    flame, handshake, compass, code, film, chevronsUpDown, sidebar, arrowDown,
    arrowUpDown, list, layoutList, calendarClock, chevronUp, eyeOff, slidersHorizontal, type,
    listOrdered, bold, italic, strikethrough, redo2, keyboard, arrowRight, arrowLeft,
};

// Must change together with the enum, which now has 18 rows of eight names. If it is too small,
// the table's initialiser does not compile; if too large, the table ends in zeroed rows that
// allNames would report as home.
inline constexpr int orbrinIconCount = 144;
