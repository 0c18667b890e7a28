// The bytes of animated GIFs whose frames each cover the whole image (GDI+
// cannot save multi-frame GIFs, so tests and the gallery write them byte by
// byte). Header-only; needs nothing but the standard library.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QelvoTest {

// An animated GIF of w x h with frames full frames over a palette of at most
// 4 colours (0xAARRGGBB, alpha ignored): pixel (x, y) of frame f has the
// colour index(f, x, y). Each frame shows for delayCs hundredths of a second;
// the animation loops for ever.
inline std::string AnimatedGif(int w, int h, const std::vector<uint32_t>& colours, int frames,
                               const std::function<int(int, int, int)>& index, int delayCs = 10) {
    std::string out = "GIF89a";
    auto u16 = [&out](int v) {
        out += (char)(v & 0xFF);
        out += (char)((v >> 8) & 0xFF);
    };
    u16(w);
    u16(h);
    out += (char)0x91;  // global colour table of 4 entries, 2 bits of colour resolution
    out += (char)0;     // background colour index
    out += (char)0;     // pixel aspect
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = i < (int)colours.size() ? colours[i] : 0;
        out += (char)((c >> 16) & 0xFF);
        out += (char)((c >> 8) & 0xFF);
        out += (char)(c & 0xFF);
    }
    if (frames > 1) {
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    }
    for (int frame = 0; frame < frames; ++frame) {
        out += std::string("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame
        u16(delayCs);
        out += (char)0;  // transparent index (unused)
        out += (char)0;
        out += (char)0x2C;  // image descriptor: the whole image, no local table
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out += (char)0;
        // LZW with a minimum code size of 2: 3-bit codes, a clear code before
        // every two pixels so the code width never grows.
        const int clear = 4, end = 5;
        std::vector<uint8_t> data;
        uint32_t acc = 0;
        int bits = 0;
        auto put = [&](int code) {
            acc |= (uint32_t)code << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back((uint8_t)(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        const long pixels = (long)w * h;
        for (long p = 0; p < pixels; ++p) {
            if (p % 2 == 0) put(clear);
            put(index(frame, (int)(p % w), (int)(p / w)) & 3);
        }
        put(end);
        if (bits > 0) data.push_back((uint8_t)(acc & 0xFF));
        out += (char)2;
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = data.size() - at < 255 ? data.size() - at : 255;
            out += (char)n;
            out.append((const char*)data.data() + at, n);
        }
        out += (char)0;
    }
    out += (char)0x3B;
    return out;
}

// One full frame of one colour per colour (at most 4).
inline std::string FullFrameGif(int w, int h, const std::vector<uint32_t>& colours, int delayCs = 10) {
    return AnimatedGif(w, h, colours, (int)colours.size(), [](int f, int, int) { return f; }, delayCs);
}

} // namespace QelvoTest
