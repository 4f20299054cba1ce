#pragma once

namespace runtime {
class Form;
}

namespace app {

class AppModule;

// The start-up sequence, run by the Load handler of the start-up window: settings into the
// shared state, the diary window loaded, the first run marked, the wait, the password
// settings, the page prepared, then the login, a compaction or the diary window.
void runStartUpSequence(AppModule &app, runtime::Form &splash);

// What follows once the user may enter: a compaction when one is due, else the diary window.
// The step after a correct login ends the same way.
void enterDiary(AppModule &app);

} // namespace app
