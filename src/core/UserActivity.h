#pragma once

namespace UserActivity {

// A press, a typed character, a request or the return to the front: the power-off and screen-off
// clocks start again.
void note();

} // namespace UserActivity
