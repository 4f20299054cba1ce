#pragma once

namespace runtime {
class Form;
}

namespace app {

// Gives each line control of the window a two-tone, etched look: the line takes the
// inactive title bar's colour, and a line in the title bar text's colour is drawn on the
// window one pixel below it (one pixel to its right when the line is at least as tall as it
// is wide). Both colours follow the user's colour scheme.
void Draw3DLines(runtime::Form &window);

} // namespace app
