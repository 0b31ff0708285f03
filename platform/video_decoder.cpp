#include "platform/video_decoder.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Largest side of a bitmap or video frame, pixels.
constexpr int kMaxSide = 4096;

// Bytes of one row of a 24-bit bitmap: rows are padded to four bytes.
size_t dibRowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

}  // namespace

// ---- Memory device context ----

struct MemoryDC;

struct DibSection {
    BitmapInfoHeader header;
    std::vector<uint8_t> pixels;
    MemoryDC* selectedInto;
};

struct MemoryDC {
    DibSection* selected;
};

MemoryDCHandle createCompatibleDC(void*) { return new MemoryDC{nullptr}; }

bool deleteDC(MemoryDCHandle dc) {
    if (!dc) return false;
    if (dc->selected) dc->selected->selectedInto = nullptr;
    delete dc;
    return true;
}

BitmapHandle createDibSection(MemoryDCHandle, const BitmapInfoHeader* header, unsigned, uint8_t** bits) {
    if (bits) *bits = nullptr;
    if (!header || header->size < sizeof(BitmapInfoHeader) || header->bitCount != 24 || header->planes != 1 ||
        header->compression != BI_RGB || header->width <= 0 || header->width > kMaxSide || header->height == 0 ||
        header->height < -kMaxSide || header->height > kMaxSide)
        return nullptr;
    DibSection* dib = new DibSection;
    dib->header = *header;
    dib->header.size = sizeof(BitmapInfoHeader);
    dib->selectedInto = nullptr;
    dib->pixels.assign(dibRowBytes(header->width) * static_cast<size_t>(std::abs(header->height)), 0);
    if (bits) *bits = dib->pixels.data();
    return dib;
}

BitmapHandle selectObject(MemoryDCHandle dc, BitmapHandle bitmap) {
    if (!dc) return nullptr;
    BitmapHandle old = dc->selected;
    if (old) old->selectedInto = nullptr;
    if (bitmap) {
        if (bitmap->selectedInto) bitmap->selectedInto->selected = nullptr;
        bitmap->selectedInto = dc;
    }
    dc->selected = bitmap;
    return old;
}

BitmapHandle selectedBitmap(MemoryDCHandle dc) { return dc ? dc->selected : nullptr; }

bool deleteObject(BitmapHandle bitmap) {
    if (!bitmap) return false;
    // The player deletes its bitmap while it is still selected: the DC is left
    // with nothing to draw into rather than with freed pixels.
    if (bitmap->selectedInto) bitmap->selectedInto->selected = nullptr;
    delete bitmap;
    return true;
}

// ---- DrawDib ----

struct DrawDib {
    int unused;
};

DrawDibHandle drawDibOpen() { return new DrawDib{0}; }

bool drawDibClose(DrawDibHandle drawDib) {
    delete drawDib;
    return drawDib != nullptr;
}

namespace {

// A pixel row of a 24-bit bitmap counted from the top of the picture.
const uint8_t* pictureRow(const uint8_t* bits, int width, int height, int row) {
    const int memoryRow = height > 0 ? height - 1 - row : row;
    return bits + dibRowBytes(width) * static_cast<size_t>(memoryRow);
}

}  // namespace

bool drawDibDraw(DrawDibHandle drawDib, MemoryDCHandle dc, int x, int y, int width, int height,
                 const BitmapInfoHeader* header, const uint8_t* bits, int srcX, int srcY, int srcWidth,
                 int srcHeight, unsigned) {
    if (!drawDib || !dc || !dc->selected || !header || !bits) return false;
    if (header->bitCount != 24 || header->compression != BI_RGB || header->width <= 0 || header->height == 0)
        return false;
    const int sw = header->width, sh = std::abs(header->height);
    // Source rectangle clipped to the bitmap.
    int x0 = srcX < 0 ? 0 : srcX, y0 = srcY < 0 ? 0 : srcY;
    int x1 = srcX + srcWidth > sw ? sw : srcX + srcWidth, y1 = srcY + srcHeight > sh ? sh : srcY + srcHeight;
    if (x1 <= x0 || y1 <= y0 || width <= 0 || height <= 0) return false;

    DibSection* target = dc->selected;
    const int tw = target->header.width, th = std::abs(target->header.height);
    const double stepX = double(srcWidth) / width, stepY = double(srcHeight) / height;
    for (int dy = 0; dy < height; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= th) continue;
        // Bilinear between the source pixel centres, clamped to the clipped rectangle.
        double fy = srcY + (dy + 0.5) * stepY - 0.5;
        fy = fy < y0 ? y0 : (fy > y1 - 1 ? y1 - 1 : fy);
        const int ry = static_cast<int>(fy);
        const int ry1 = ry + 1 < y1 ? ry + 1 : ry;
        const double wy = fy - ry;
        const uint8_t* rowA = pictureRow(bits, sw, header->height, ry);
        const uint8_t* rowB = pictureRow(bits, sw, header->height, ry1);
        uint8_t* out = const_cast<uint8_t*>(pictureRow(target->pixels.data(), tw, target->header.height, ty));
        for (int dx = 0; dx < width; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= tw) continue;
            double fx = srcX + (dx + 0.5) * stepX - 0.5;
            fx = fx < x0 ? x0 : (fx > x1 - 1 ? x1 - 1 : fx);
            const int rx = static_cast<int>(fx);
            const int rx1 = rx + 1 < x1 ? rx + 1 : rx;
            const double wx = fx - rx;
            for (int c = 0; c < 3; ++c) {
                const double top = rowA[rx * 3 + c] * (1 - wx) + rowA[rx1 * 3 + c] * wx;
                const double bottom = rowB[rx * 3 + c] * (1 - wx) + rowB[rx1 * 3 + c] * wx;
                out[tx * 3 + c] = static_cast<uint8_t>(top * (1 - wy) + bottom * wy + 0.5);
            }
        }
    }
    return true;
}

// ---- Video-file library ----

struct AviStream {
    AVFormatContext* format;
    int index;            // of the video stream in format
    AVRational frameRate; // frames per second
    int32_t length;       // frames
    int width, height;
    uint32_t handler;     // codec four-character code
    int getters;          // frame getters still open
};

struct AviFrameGetter {
    AviStream* stream;
    AVCodecContext* codec;
    SwsContext* scaler;
    AVPacket* packet;
    AVFrame* frame;
    AVFrame* ahead;        // decoded past the frame asked for, kept for the next call
    bool aheadHeld;
    bool drained;          // the decoder has returned its last frame
    int32_t current;       // frame number in bitmap, -1 when it holds none
    int32_t lastNumber;    // of the last frame decoded, for frames without a time
    std::vector<uint8_t> bitmap;  // header then pixels
    std::vector<uint8_t> topDown; // scaler output, rows from the top, topDownStride apart
    int topDownStride;
};

static int libraryUsers = 0;

void aviFileInit() { ++libraryUsers; }

void aviFileExit() {
    if (libraryUsers > 0) --libraryUsers;
}

long aviStreamOpenFromFile(AviStreamHandle* stream, const char* path, uint32_t fccType, long, unsigned mode) {
    if (!stream) return AVIERR_FILEOPEN;
    *stream = nullptr;
    if (!path || fccType != streamtypeVIDEO || mode != OF_READ) return AVIERR_FILEOPEN;
    // The player reports its own failures; the decoders' complaints about a
    // damaged frame would only fill the terminal.
    av_log_set_level(AV_LOG_QUIET);
    // Only AVI files: the library behind the player reads no other container.
    const AVInputFormat* avi = av_find_input_format("avi");
    AVFormatContext* format = nullptr;
    if (!avi || avformat_open_input(&format, path, avi, nullptr) < 0) return AVIERR_FILEOPEN;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return AVIERR_FILEOPEN;
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return AVIERR_NODATA;
    }
    AVStream* st = format->streams[index];
    // The demuxer's time base is the stream header's scale / rate: one tick per frame.
    AVRational rate = av_inv_q(st->time_base);
    if (rate.num <= 0 || rate.den <= 0) rate = st->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
    int64_t frames = st->nb_frames;
    if (frames <= 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0)
        frames = av_rescale_q(st->duration, st->time_base, av_inv_q(rate));
    if (frames < 0) frames = 0;
    if (frames > 0x7FFFFFFF) frames = 0x7FFFFFFF;

    AviStream* s = new AviStream;
    s->format = format;
    s->index = index;
    s->frameRate = rate;
    s->length = static_cast<int32_t>(frames);
    s->width = st->codecpar->width;
    s->height = st->codecpar->height;
    s->handler = st->codecpar->codec_tag;
    s->getters = 0;
    *stream = s;
    return AVIERR_OK;
}

long aviStreamInfo(AviStreamHandle stream, AviStreamInfo* info, long size) {
    if (!stream || !info || size < static_cast<long>(sizeof(AviStreamInfo))) return AVIERR_NODATA;
    std::memset(info, 0, sizeof *info);
    info->fccType = streamtypeVIDEO;
    info->fccHandler = stream->handler;
    info->scale = static_cast<uint32_t>(stream->frameRate.den);
    info->rate = static_cast<uint32_t>(stream->frameRate.num);
    info->start = 0;
    info->length = stream->length;
    info->frame = Rect{0, 0, stream->width, stream->height};
    return AVIERR_OK;
}

int32_t aviStreamLength(AviStreamHandle stream) { return stream ? stream->length : -1; }

int32_t aviStreamSampleToTime(AviStreamHandle stream, int32_t sample) {
    if (!stream) return -1;
    // The same scale and rate that aviStreamInfo reports, in 128 bits: a huge
    // scale times the sample would overflow 64.
    const uint32_t scale = static_cast<uint32_t>(stream->frameRate.den);
    const uint32_t rate = static_cast<uint32_t>(stream->frameRate.num);
    if (rate == 0) return 0;
    const __int128 ms = static_cast<__int128>(sample) * 1000 * scale / rate;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : (ms < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int32_t>(ms));
}

long aviStreamRelease(AviStreamHandle stream) {
    if (!stream) return 0;
    avformat_close_input(&stream->format);
    delete stream;
    return 0;
}

AviFrameGetterHandle aviStreamGetFrameOpen(AviStreamHandle stream, const BitmapInfoHeader* wanted) {
    if (!stream) return nullptr;
    if (wanted && (wanted->bitCount != 24 || wanted->compression != BI_RGB)) return nullptr;
    // A damaged header must not make the getter claim gigabytes for its bitmaps.
    if (stream->width <= 0 || stream->height <= 0 || stream->width > kMaxSide || stream->height > kMaxSide)
        return nullptr;
    AVStream* st = stream->format->streams[stream->index];
    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (!decoder) return nullptr;
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (!codec) return nullptr;
    codec->thread_count = 1;
    if (avcodec_parameters_to_context(codec, st->codecpar) < 0 || avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        return nullptr;
    }
    AviFrameGetter* g = new AviFrameGetter;
    g->stream = stream;
    g->codec = codec;
    g->scaler = nullptr;
    g->packet = av_packet_alloc();
    g->frame = av_frame_alloc();
    g->ahead = av_frame_alloc();
    g->aheadHeld = false;
    g->drained = false;
    g->current = -1;
    g->lastNumber = -1;
    const size_t pixels = dibRowBytes(stream->width) * static_cast<size_t>(stream->height);
    g->bitmap.assign(sizeof(BitmapInfoHeader) + pixels, 0);
    // The scaler stores in wide aligned chunks that can run past a tightly packed
    // row and past the last row: give it aligned rows and a spare one.
    g->topDownStride = (stream->width * 3 + 63) & ~63;
    g->topDown.assign(static_cast<size_t>(g->topDownStride) * (stream->height + 1) + 64, 0);
    BitmapInfoHeader header = {};
    header.size = sizeof header;
    header.width = stream->width;
    header.height = stream->height;
    header.planes = 1;
    header.bitCount = 24;
    header.compression = BI_RGB;
    header.sizeImage = static_cast<uint32_t>(pixels);
    std::memcpy(g->bitmap.data(), &header, sizeof header);
    ++stream->getters;
    return g;
}

long aviStreamGetFrameClose(AviFrameGetterHandle getter) {
    if (!getter) return 0;
    --getter->stream->getters;
    sws_freeContext(getter->scaler);
    av_packet_free(&getter->packet);
    av_frame_free(&getter->frame);
    av_frame_free(&getter->ahead);
    avcodec_free_context(&getter->codec);
    delete getter;
    return 0;
}

namespace {

// Frames decoded forward before a seek is cheaper than decoding on.
constexpr int32_t kDecodeAheadLimit = 48;

int32_t frameNumber(AviFrameGetter* g, const AVFrame* f) {
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    if (ts == AV_NOPTS_VALUE) return g->lastNumber + 1;
    const AVStream* st = g->stream->format->streams[g->stream->index];
    if (st->start_time != AV_NOPTS_VALUE) ts -= st->start_time;
    const int64_t n = av_rescale_q(ts, st->time_base, av_inv_q(g->stream->frameRate));
    return n < -1 ? -1 : (n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n));
}

void seekTo(AviFrameGetter* g, int32_t frame) {
    AviStream* s = g->stream;
    const AVStream* st = s->format->streams[s->index];
    int64_t ts = av_rescale_q(frame, av_inv_q(s->frameRate), st->time_base);
    if (st->start_time != AV_NOPTS_VALUE) ts += st->start_time;
    if (av_seek_frame(s->format, s->index, ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(s->format, s->index, st->start_time != AV_NOPTS_VALUE ? st->start_time : 0,
                      AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    avcodec_flush_buffers(g->codec);
    av_frame_unref(g->ahead);
    g->aheadHeld = false;
    g->drained = false;
    g->current = -1;
    g->lastNumber = frame - 1;
}

// Converts a decoded picture into the bitmap, stretched to the stream's size.
bool takeFrame(AviFrameGetter* g, const AVFrame* f, int32_t number) {
    const int w = g->stream->width, h = g->stream->height;
    if (f->width <= 0 || f->height <= 0 || f->format < 0) return false;
    g->scaler = sws_getCachedContext(g->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                     AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!g->scaler) return false;
    uint8_t* dst[4] = {g->topDown.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {g->topDownStride, 0, 0, 0};
    if (sws_scale(g->scaler, f->data, f->linesize, 0, f->height, dst, dstStride) != h) return false;
    uint8_t* pixels = g->bitmap.data() + sizeof(BitmapInfoHeader);
    const size_t row = dibRowBytes(w);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + row * static_cast<size_t>(h - 1 - y), g->topDown.data() + size_t(y) * g->topDownStride,
                    size_t(w) * 3);
    g->current = number;
    return true;
}

// Next decoded picture into g->frame; false at the end of the stream.
bool decodeNext(AviFrameGetter* g) {
    for (;;) {
        const int got = avcodec_receive_frame(g->codec, g->frame);
        if (got == 0) return true;
        if (got != AVERROR(EAGAIN) || g->drained) return false;
        // Read packets until one of the video stream goes in; damaged packets are skipped.
        for (;;) {
            const int read = av_read_frame(g->stream->format, g->packet);
            if (read < 0) {
                avcodec_send_packet(g->codec, nullptr);
                g->drained = true;
                break;
            }
            const bool ours = g->packet->stream_index == g->stream->index;
            const int sent = ours ? avcodec_send_packet(g->codec, g->packet) : -1;
            av_packet_unref(g->packet);
            if (sent == 0) break;
        }
    }
}

}  // namespace

const BitmapInfoHeader* aviStreamGetFrame(AviFrameGetterHandle g, int32_t frame) {
    if (!g || frame < 0 || frame >= g->stream->length) return nullptr;
    const BitmapInfoHeader* header = reinterpret_cast<const BitmapInfoHeader*>(g->bitmap.data());
    if (g->current == frame) return header;
    if (g->current < 0 || g->current > frame || frame - g->current > kDecodeAheadLimit) seekTo(g, frame);

    for (;;) {
        AVFrame* f = nullptr;
        if (g->aheadHeld) {
            f = g->ahead;
        } else {
            if (!decodeNext(g)) break;
            f = g->frame;
        }
        const int32_t number = frameNumber(g, f);
        if (number <= frame || g->current < 0) {
            g->lastNumber = number;
            const bool taken = takeFrame(g, f, number);
            av_frame_unref(f);
            g->aheadHeld = false;
            if (taken && number >= frame) break;
            continue;
        }
        // Past the frame asked for: the bitmap keeps the one shown until then.
        if (f != g->ahead) {
            av_frame_move_ref(g->ahead, f);
            g->aheadHeld = true;
        }
        break;
    }
    return g->current >= 0 ? header : nullptr;
}
