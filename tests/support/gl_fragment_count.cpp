/*
 * Wraps one GL_SAMPLES_PASSED query, with the GL functions found at run time and kept in one
 * static table. A count runs begin, stop, result, and end joins the last two; running_ keeps these
 * in order, so a stop without a begin does nothing.
 */
#include "support/gl_fragment_count.h"

#include <SDL2/SDL.h>
#include <GL/glext.h>

namespace testsupport {

namespace {

struct QueryCalls {
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC result = nullptr;
};

// Looked up in the context current at the first call.
const QueryCalls& queryCalls() {
    static QueryCalls calls;
    // While gen is null, each call looks the functions up again.
    if (!calls.gen) {
        calls.gen = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
        calls.begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
        calls.end = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
        calls.result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    }
    return calls;
}

}  // namespace

bool FragmentCount::begin() {
    const QueryCalls& q = queryCalls();
    if (!q.gen || !q.begin || !q.end || !q.result) return false;
    // The query object is made at the first begin and reused, so a new begin drops the old count.
    if (query_ == 0) q.gen(1, &query_);
    q.begin(GL_SAMPLES_PASSED, query_);
    running_ = true;
    return true;
}

double FragmentCount::end() {
    stop();
    return result();
}

void FragmentCount::stop() {
    if (!running_) return;
    queryCalls().end(GL_SAMPLES_PASSED);
    running_ = false;
}

double FragmentCount::result() {
    // GL refuses to give the result of a query that is still active, so this answers 0 until stop
    // has run.
    if (query_ == 0 || running_) return 0;
    GLuint n = 0;
    queryCalls().result(query_, GL_QUERY_RESULT, &n);
    return n;
}

}  // namespace testsupport
