// The extension search and the shader file reader of the renderer start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/renderer.h"
#include "support/paths.h"

namespace {

// One row of the search table. why is printed when the result differs from found, which tells the
// failing row from the others.
struct ExtensionCase {
    const char* list;
    const char* name;
    bool found;
    const char* why;
};

TEST(HasExtension, MatchesTheNamesCharactersInOrderWithinAnEntry) {
    // A name is found when its characters turn up in order inside one entry, with other characters
    // skipped: in GL_xARB_mmultiXtexture the x, the extra m and the X drop out and the full name
    // remains. A newline has to complete the entry, so the same name at the very end of the list
    // without one gives false.
    static const ExtensionCase cases[] = {
        {"GL_ARB_multitexture\nGL_EXT_texture_env_combine\n", "GL_ARB_multitexture", true, "exact first entry"},
        {"GL_ARB_multitexture\nGL_EXT_texture_env_combine\n", "GL_EXT_texture_env_combine", true, "exact last entry"},
        {"GL_ARB_multitextureXYZ\n", "GL_ARB_multitexture", true, "name followed by more characters"},
        {"GL_xARB_mmultiXtexture\n", "GL_ARB_multitexture", true, "other characters in between"},
        {"GL_EXT_fog\nGL_ARB_multitexture", "GL_ARB_multitexture", false, "last entry with no newline after it"},
        {"\nGL_ARB_multitexture\n", "GL_ARB_multitexture", false, "entry after a newline in the first place"},
        {"GL_EXT_fog\n\nGL_ARB_multitexture\n", "GL_ARB_multitexture", true, "after an empty entry further on"},
        {"GL_ARB_multi\ntexture\n", "GL_ARB_multitexture", false, "split over two entries"},
        {"GL_ARB_multitextur\n", "GL_ARB_multitexture", false, "one character short"},
        {"GL_ARB_texture_multi\n", "GL_ARB_multitexture", false, "characters out of order"},
        {"", "GL_ARB_multitexture", false, "empty list"},
    };
    for (const ExtensionCase& c : cases) EXPECT_EQ(hasExtension(c.list, c.name), c.found) << c.why;
}

class ReadTextFile : public ::testing::Test {
protected:
    std::string path(const char* name) { return dir.path() + "/" + name; }
    // Writes contents by size, so NUL bytes reach the file too, and reads it back. The unique_ptr
    // frees the returned array with delete[]. ASSERT needs a void function, so the checks are
    // EXPECT and a null result still has to become a marker before std::string sees it.
    std::string read(const std::string& contents) {
        const std::string p = path("shader.glsl");
        EXPECT_TRUE(testsupport::writeFile(p, contents.data(), contents.size()));
        std::unique_ptr<char[]> text(readTextFile(p.c_str()));
        EXPECT_NE(text, nullptr);
        return text ? std::string(text.get()) : std::string("<null>");
    }
    testsupport::ScopedWorkDir dir{"readtext"};
};

TEST_F(ReadTextFile, MissingFileGivesNull) { EXPECT_EQ(readTextFile(path("none.glsl").c_str()), nullptr); }

TEST_F(ReadTextFile, EmptyFileGivesAnEmptyString) { EXPECT_EQ(read(""), ""); }

TEST_F(ReadTextFile, WholeTextWithAndWithoutAFinalNewline) {
    EXPECT_EQ(read("void main()\n{\n}\n"), "void main()\n{\n}\n");
    EXPECT_EQ(read("void main()\n{\n}"), "void main()\n{\n}");
    EXPECT_EQ(read("x"), "x");
}

TEST_F(ReadTextFile, LinesOverTheLineLengthStillGiveTheWholeText) {
    const std::string longLine(300, 'a');
    // 738 characters: 9 + 301 + 128 + 300, with a long line in the middle and another at the end
    // without a newline.
    const std::string text = "// short\n" + longLine + "\n" + std::string(127, 'b') + "\n" + longLine;
    EXPECT_EQ(read(text), text);
    const std::string onlyLong(1000, 'c');
    EXPECT_EQ(read(onlyLong), onlyLong);
}

TEST_F(ReadTextFile, CrLfReadsAsLfAndANulEndsTheText) {
    EXPECT_EQ(read("a\r\nb\r\n"), "a\nb\n");
    // The explicit length 8 keeps the bytes after the NUL. From the literal alone std::string
    // would stop at abc, and def would not reach the file.
    EXPECT_EQ(read(std::string("abc\0def\n", 8)), "abc");
}

}  // namespace
