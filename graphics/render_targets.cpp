#include "graphics/render_targets.h"

RenderTargets renderTargets;
