/*
 * Shows component pages in a tabbed window or, with --render, saves each one as a PNG in both
 * appearances and exits without entering the event loop. Either way applyAppearance runs before
 * buildGalleryPages, since pages are built for the appearance then in force. The page widgets
 * arrive as raw pointers: render deletes each after saving it, while the window hands them to
 * scroll areas.
 */
#include "tools/gallery/GalleryPages.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPalette>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextStream>

namespace {

void applyAppearance(Colors::Appearance appearance)
{
    // Colors::named takes no appearance argument, so the theme is switched before any colour is
    // looked up.
    DesignTheme::shared().setAppearance(appearance);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, Colors::named(u"Canvas"));
    palette.setColor(QPalette::WindowText, Colors::named(u"Ink"));
    palette.setColor(QPalette::Base, Colors::named(u"Input"));
    palette.setColor(QPalette::Text, Colors::named(u"Ink"));
    palette.setColor(QPalette::Button, Colors::named(u"GroupedCard"));
    palette.setColor(QPalette::ButtonText, Colors::named(u"Ink"));
    palette.setColor(QPalette::PlaceholderText, Colors::named(u"InkTertiary"));
    palette.setColor(QPalette::Highlight, DesignTheme::shared().personalAccent());
    QApplication::setPalette(palette);
}

int render(const QString& folder)
{
    QDir().mkpath(folder);
    int written = 0;
    for (const auto appearance : {Colors::Appearance::light, Colors::Appearance::dark}) {
        applyAppearance(appearance);
        const QString suffix = appearance == Colors::Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const auto& page : buildGalleryPages()) {
            // Lets show() polish and lay out the page without a window appearing on the desktop.
            page.widget->setAttribute(Qt::WA_DontShowOnScreen);
            page.widget->setAutoFillBackground(true);
            page.widget->show();
            // Takes the larger value per dimension: a 300x200 hint with a 400x100 minimum gives
            // 400x200.
            page.widget->resize(page.widget->sizeHint().expandedTo(page.widget->minimumSize()));
            // Delivers pending layout and resize events so that the grab sees the final geometry.
            QApplication::processEvents();
            const QString path = QDir(folder).filePath(page.name + QStringLiteral("-") + suffix + QStringLiteral(".png"));
            if (!page.widget->grab().save(path)) {
                QTextStream(stderr) << "cannot write " << path << "\n";
                return 1;
            }
            // Counts files, not pages: five pages in two appearances report 10.
            ++written;
            delete page.widget;
        }
    }
    QTextStream(stdout) << written << " pages written to " << folder << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbrin-gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption renderOption(QStringLiteral("render"), QStringLiteral("Write PNG files of every page into <folder>."),
        QStringLiteral("folder"));
    QCommandLineOption darkOption(QStringLiteral("dark"), QStringLiteral("Show the dark appearance."));
    parser.addOption(renderOption);
    parser.addOption(darkOption);
    parser.process(app);
    // With --render, --dark has no effect because both appearances are written.
    if (parser.isSet(renderOption))
        return render(parser.value(renderOption));

    applyAppearance(parser.isSet(darkOption) ? Colors::Appearance::dark : Colors::Appearance::light);
    QTabWidget tabs;
    for (const auto& page : buildGalleryPages()) {
        auto* scroll = new QScrollArea;
        // The scroll area takes ownership of the page, and addTab reparents the scroll area, so
        // destroying tabs frees everything.
        scroll->setWidget(page.widget);
        tabs.addTab(scroll, page.name);
    }
    tabs.resize(900, 700);
    tabs.show();
    return app.exec();
}
