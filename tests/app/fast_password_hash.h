#pragma once

#include "app/password_hash.h"
#include "app_fixture.h"
#include "windows/options_window.h"

// The options dialog hashing at the lowest cost, so that tests can save many passwords.
inline void useMinimumHashCost(AppFixture &f)
{
    f.registry.setFactory(runtime::WindowId::Options, [&f](runtime::WindowRegistry &r) {
        return new windows::Options(r, f.app, app::PasswordHash(app::PasswordHash::Cost::Minimum));
    });
}

inline QString minimumCostHash(const QString &password)
{
    return app::PasswordHash(app::PasswordHash::Cost::Minimum).hash(password);
}
