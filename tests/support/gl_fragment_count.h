#pragma once
// Counts the fragments that pass the depth test between begin and end (an
// occlusion query): what the rasteriser shades. Needs a current GL context.
#include <GL/gl.h>

namespace testsupport {

class FragmentCount {
public:
    // False when the driver has no occlusion queries; end then gives 0.
    bool begin();
    // Fragments since begin; waits for the GL to finish them.
    double end();
    // end in two halves: stop counting now, read the count later (after
    // other work, so that the wait for it costs nothing).
    void stop();
    double result();

private:
    GLuint query_ = 0;
    bool running_ = false;
};

}  // namespace testsupport
