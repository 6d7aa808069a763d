/*
 * Supplies the factories for the two session screens. Both capture the model as a raw pointer, so
 * it must outlive them; a null session yields a default RootScreens.
 */
#include "OrbrinMac/SignIn/SessionScreens.h"

#include "OrbrinKit/Session/SessionShell.h"
#include "OrbrinMac/SignIn/SecondFactorView.h"
#include "OrbrinMac/SignIn/SignInView.h"

RootScreens sessionScreens(SessionShell* session)
{
    RootScreens screens;
    if (!session)
        return screens;
    SessionModel* model = session->model();
    screens.signIn = [model](const ShellContext&, QWidget* parent) -> QWidget* { return new SignInView(model, parent); };
    screens.secondFactor = [model](const ShellContext&, QWidget* parent) -> QWidget* {
        return new SecondFactorView(model, parent);
    };
    return screens;
}
