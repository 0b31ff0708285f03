/*
 * Turns float samples into a complete Ogg Vorbis file in memory and writes it in one go at the
 * end. Samples enter libvorbis in chunks, come back as blocks, become packets through the bitrate
 * layer and are packed into Ogg pages, whose bytes appendPage collects. The three header packets
 * must enter the stream before the audio, and the end of input has to be signalled before
 * libvorbis gives out its last block.
 */
#include "writers/ogg.h"

#include <vorbis/vorbisenc.h>

#include <cstdint>

#include "writers/image.h"

namespace basegen {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, float quality, int serial) {
    if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.empty()) return false;
    // Integer division drops an incomplete last frame: 7 samples in stereo give 3 frames.
    const long frames = static_cast<long>(interleaved.size() / channels);

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Korvessa");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing closes the header pages now, full or not, because Vorbis audio has to begin on a
    // fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    const long chunk = 4096;
    long done = 0;
    bool ended = false;
    bool last = false;
    while (!ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the fourth pass finds n at 0 and signals the
        // end.
        const long n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
            last = true;
        }
        // A chunk may yield no block or several, so the encoder is drained before more samples go
        // in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (last) ended = true;
    }

    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
    // The block and dsp states depend on info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return writeBytes(path, out.data(), out.size());
}

}  // namespace basegen
