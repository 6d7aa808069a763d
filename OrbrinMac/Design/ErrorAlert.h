#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace Design {

// The cases of a stored failure as the alert words them; `code` is the
// server's error code for the server case.
struct ErrorValue {
    enum class Kind { server, unauthenticated, secondFactorRequired, enrollFirst, forbidden, invalid, notFound, offline };
    Kind kind = Kind::server;
    QString code;
    bool operator==(const ErrorValue&) const = default;
};

} // namespace Design

// The localisation key of the message for one failure; server codes match
// exactly, an unknown code gets the general message.
QString errorMessageKey(const Design::ErrorValue& error);
// The message shown for one failure.
QString errorMessage(const Design::ErrorValue& error);
// The localisation key's text; the key itself when it is not an error message key.
QString errorMessageText(const QString& key);

// Texts of the alert.
namespace ErrorAlertTexts {
QString title();
QString ok();
QString enrollTitle();
} // namespace ErrorAlertTexts

// The one alert that shows a stored failure. It is shown while an error is
// bound; dismissing it in any way clears the binding through `clear`. Only
// the second-factor enrolment case offers the button that opens the security
// settings.
class ErrorAlert final {
public:
    struct Binding {
        std::function<void()> clear;
        std::function<void()> openSecuritySettings;
    };

    // Shows the alert for `error` (non-modal, window-modal to `parent`) and
    // returns it; it deletes itself when dismissed.
    static QMessageBox* present(QWidget* parent, const Design::ErrorValue& error, Binding binding);
    static bool offersSettings(const Design::ErrorValue& error);
};
