// The desktop: shows a form::Window in a real SDL window, draws its controls,
// and hands it the mouse clicks and timer ticks, until the window is closed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "form.h"
#include "sound_thread.h"

namespace desktop {

// Shows the window (loading it) and runs the event loop until the window is
// unloaded without being shown again. Pictures, icon and pointer come from
// `programFolder`/assets, the pictures named `pictures` loaded from the
// start; the window maps once its first scene can be drawn whole, or after a
// second at most. Takes the quit signals (quit_signals.h) if main has not. The sound thread of `sound` runs while the
// window does; where it cannot be stopped at the end, the process ends at once. Returns the process's exit status.
// `afterEvents`, where given, runs after each round of due ticks and input events, while the window is loaded: it lets
// a measuring program watch the real loop.
int run(form::Window& window, form::Clock& clock, const std::string& programFolder, SoundThread& sound,
        const std::vector<std::string>& pictures, const std::function<void()>& afterEvents = {});

}  // namespace desktop
