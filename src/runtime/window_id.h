#pragma once

namespace runtime {

// The program's six windows; each exists at most once.
enum class WindowId { Splash, Login, Main, Options, Compress, About };

} // namespace runtime
