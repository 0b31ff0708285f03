/*
 * Encodes a numbered series of RGBA images into an AVI file through FFmpeg. writeAvi prepares the
 * folders, runs encode and deletes the file if that fails. encode sets up container, codec, output
 * file and scaler in that order, then has the callback make each image, converts it to the codec's
 * pixel format and sends it, while drainPackets passes finished packets to the muxer. One Encoder
 * carries the FFmpeg objects through all of this.
 */
#include "video/avi_writer.h"

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace basegen {

namespace {

// Owns the FFmpeg objects, so encode can return at any step without cleaning up; the free calls
// accept members that are still null.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool fileOpen = false;

    // The file handle sits inside the format context, so it is closed first and the context freed
    // last. The stream belongs to that context and needs no call of its own.
    ~Encoder() {
        if (fileOpen) avio_closep(&format->pb);
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }
};

// Moves every packet the encoder has ready into the file.
bool drainPackets(Encoder& e) {
    for (;;) {
        const int got = avcodec_receive_packet(e.codec, e.packet);
        // EAGAIN means the encoder wants another frame first, EOF that the final flush is
        // complete; both end the drain normally.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The muxer may change the stream's time base when the header is written, so packet times
        // are converted here.
        av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
    }
}

bool encode(Encoder& e, const std::string& path, const AviSettings& s, int frameCount,
            const std::function<Image(int)>& makeFrame) {
    // 4:2:0 chroma is halved both ways, 160 x 100 for a 320 x 200 picture, hence the even sizes;
    // raw output is held to the same rule.
    if (s.width <= 0 || s.height <= 0 || s.width % 2 || s.height % 2 || s.framesPerSecond <= 0 || frameCount < 0)
        return false;
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_alloc_output_context2(&e.format, nullptr, "avi", path.c_str()) < 0) return false;
    e.format->flags |= AVFMT_FLAG_BITEXACT;

    const bool jpeg = s.codec == AviCodec::MotionJpeg;
    const AVCodec* encoder = avcodec_find_encoder(jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_RAWVIDEO);
    if (!encoder) return false;
    e.codec = avcodec_alloc_context3(encoder);
    e.stream = avformat_new_stream(e.format, nullptr);
    if (!e.codec || !e.stream) return false;
    e.codec->width = s.width;
    e.codec->height = s.height;
    e.codec->time_base = AVRational{1, s.framesPerSecond};
    e.codec->framerate = AVRational{s.framesPerSecond, 1};
    e.codec->pix_fmt = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_BGR24;
    e.codec->color_range = AVCOL_RANGE_JPEG;
    e.codec->thread_count = 1;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (jpeg) {
        e.codec->flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg counts quality in lambda units, 118 to a quantiser step, so quality 4 becomes
        // 472.
        e.codec->global_quality = FF_QP2LAMBDA * s.quality;
    }
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, encoder, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return false;
    e.stream->time_base = e.codec->time_base;

    if (avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    e.fileOpen = true;
    if (avformat_write_header(e.format, nullptr) < 0) return false;

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) return false;
    e.frame->format = e.codec->pix_fmt;
    e.frame->width = s.width;
    e.frame->height = s.height;
    if (av_frame_get_buffer(e.frame, 0) < 0) return false;
    e.scaler = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height, e.codec->pix_fmt,
                              SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!e.scaler) return false;

    for (int n = 0; n < frameCount; ++n) {
        const Image image = makeFrame(n);
        if (image.width != s.width || image.height != s.height) return false;
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame its own copy before it is overwritten.
        if (av_frame_make_writable(e.frame) < 0) return false;
        const uint8_t* src[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {s.width * 4, 0, 0, 0};
        sws_scale(e.scaler, src, srcStride, 0, s.height, e.frame->data, e.frame->linesize);
        e.frame->pts = n;
        if (jpeg) e.frame->quality = e.codec->global_quality;
        if (avcodec_send_frame(e.codec, e.frame) < 0 || !drainPackets(e)) return false;
    }
    // A null frame tells the encoder that no more input follows, so the drain can collect what it
    // still holds before the trailer.
    if (avcodec_send_frame(e.codec, nullptr) < 0 || !drainPackets(e)) return false;
    return av_write_trailer(e.format) == 0;
}

}  // namespace

bool writeAvi(const std::string& path, const AviSettings& settings, int frameCount,
              const std::function<Image(int)>& frame) {
    if (!makeParentDirs(path)) return false;
    bool ok;
    {
        // The inner scope destroys the Encoder, and so closes the file, before the removal below.
        Encoder e;
        ok = encode(e, path, settings, frameCount, frame);
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace basegen
