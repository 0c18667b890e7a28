// A frame holding rich edits made through the window's factory, shared by
// the rich-edit tests.
#pragma once
#include "TestSupport.h"
#include "richedit/CTxtWinHost.h"
#include <gtest/gtest.h>
#include <functional>

namespace QelvoTest {

class RichEditFrame : public ::testing::Test {
protected:
    RecorderFrame frame;
    HWND hwnd = nullptr;
    // Runs in InitUI; make controls with Make.
    std::function<void(Qelvo::MDialog&)> build;

    // Opens the frame (w x h at 80, 80); exStyle WS_EX_LAYERED makes it layered.
    void Open(int w = 320, int h = 220, DWORD exStyle = 0) {
        frame.build = [this](RecorderFrame& f, Qelvo::MRect) {
            if (build) build(f);
        };
        hwnd = frame.Open(80, 80, w, h, exStyle);
        ASSERT_NE(nullptr, hwnd);
    }
    // A control of class name made by the window's factory with the frame as parent.
    template <class T = Qelvo::MRichEdit>
    T* Make(LPCWSTR className, UINT id, Qelvo::MRect rect, LPCWSTR text = L"") {
        return dynamic_cast<T*>(
            frame.GetPaintManager()->CreateControl(&frame, className, id, rect, text, 1, 1));
    }
    Qelvo::PaintManager* Pm() { return frame.GetPaintManager(); }
    // Paints the window now.
    void Paint() {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        ::UpdateWindow(hwnd);
        PumpFor(5);
    }
    LRESULT Post(UINT msg, WPARAM w, LPARAM l) {
        LRESULT r = ::SendMessageW(hwnd, msg, w, l);
        PumpFor(5);
        return r;
    }
    void Click(int x, int y) {
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Types text as WM_CHAR messages.
    void Type(const wchar_t* text) {
        for (const wchar_t* p = text; *p; ++p) ::SendMessageW(hwnd, WM_CHAR, *p, 1);
        PumpFor(5);
    }
    // Sets or clears a key in the thread's key state (the services read it).
    static void HoldKey(int vk, bool down) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[vk] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    void TearDown() override {
        HoldKey(VK_CONTROL, false);
        HoldKey(VK_SHIFT, false);
        if (hwnd && ::IsWindow(hwnd)) frame.DestroyWindow();
        PumpFor(5);
    }
};

} // namespace QelvoTest
