// Pictures of every track in the build folder (track-plots/), to look at;
// the test checks that the pictures show the circuit where it is.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/paths.h"
#include "tracks/track_plot.h"

TEST(TrackPlots, EveryTrackIsDrawnFromAboveAndFromTheGrid) {
    for (int n = 1; n <= basegen::kTrackCount; ++n) {
        SCOPED_TRACE(n);
        const basegen::TrackLayout& layout = basegen::trackLayout(n);
        basegen::Centerline line;
        std::string why;
        ASSERT_TRUE(basegen::buildCenterline(layout, &line, &why)) << why;
        basegen::TrackModels models;
        ASSERT_TRUE(basegen::buildTrackModels(layout, line, &models, &why)) << why;
        const std::string dir = testsupport::buildDir() + "/track-plots/";
        const std::string above = dir + "above_" + std::to_string(n) + ".png";
        const std::string grid = dir + "grid_" + std::to_string(n) + ".png";
        ASSERT_TRUE(basegen::plotTrackFromAbove(layout, models, above, 600));
        ASSERT_TRUE(basegen::plotTrackFromGrid(layout, models, grid, 480, 300));

        // From the grid the road ahead fills the lower middle of the view.
        cairo_surface_t* s = cairo_image_surface_create_from_png(grid.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        float asphalt[3];
        basegen::plotColorOf("asphalt", asphalt);
        int roadish = 0, total = 0;
        for (int y = 160; y < 200; ++y)
            for (int x = 200; x < 280; ++x) {
                uint32_t px;
                std::memcpy(&px, data + y * stride + x * 4, 4);
                const float r = ((px >> 16) & 255) / 255.0f, g = ((px >> 8) & 255) / 255.0f, b = (px & 255) / 255.0f;
                // Same hue as the asphalt, whatever the lamps made of its brightness.
                roadish += std::fabs(r - g) < 0.03f && b >= g - 0.01f && b < g + 0.06f && r > 0.02f;
                ++total;
            }
        cairo_surface_destroy(s);
        EXPECT_GT(roadish, total / 2);
    }
}
