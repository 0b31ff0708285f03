#pragma once
// The chase camera applied to the frame: the look-at on the modelview, and the
// listener and the race's positional sources placed for it.
#include <cstdint>

// Once per race frame on an identity modelview: gluLookAt for cameraMode, the
// three camera values, the listener and the race's positional sources.
// car is 0 to 3; -1 sets an overhead view of car 0 and nothing else.
void updateChaseCamera(int32_t car);
