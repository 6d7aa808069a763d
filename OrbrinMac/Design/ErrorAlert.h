#pragma once

#include "OrbrinCore/API/OrbrinError.h"

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The localisation key of the message for one failure; server codes match
// exactly, an unknown code gets the general message.
QString errorMessageKey(const OrbrinError& error);
// The message shown for one failure.
QString errorMessage(const OrbrinError& error);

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
    static QMessageBox* present(QWidget* parent, const OrbrinError& error, Binding binding);
    static bool offersSettings(const OrbrinError& error);
};
