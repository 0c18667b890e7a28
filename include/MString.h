// Value types of the exported interface: a reference-counted wide string,
// a rectangle and a point. Header-only, so host and library share one layout.
#pragma once
#include "QelvoDefs.h"
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cstring>

namespace Qelvo {

// Copy-on-write UTF-16 string; converts to and from LPCWSTR.
class MString {
public:
    // An empty string.
    MString() : m_data(nullptr) {}
    // A copy of text (empty for null).
    MString(LPCWSTR text) : m_data(nullptr) { Assign(text, text ? (int)wcslen(text) : 0); }
    // A copy of the first length characters of text.
    MString(LPCWSTR text, int length) : m_data(nullptr) { Assign(text, length); }
    // ch repeated repeat times.
    MString(WCHAR ch, int repeat = 1) : m_data(nullptr) {
        if (repeat > 0) { Data* d = Alloc(repeat); for (int i = 0; i < repeat; ++i) d->text()[i] = ch; d->length = repeat; d->text()[repeat] = 0; m_data = d; }
    }
    // Shares other's text until one of them is written.
    MString(const MString& other) : m_data(other.m_data) { if (m_data) InterlockedIncrement(&m_data->refs); }
    MString(MString&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
    ~MString() { Release(); }

    MString& operator=(const MString& other) {
        if (m_data != other.m_data) { if (other.m_data) InterlockedIncrement(&other.m_data->refs); Release(); m_data = other.m_data; }
        return *this;
    }
    MString& operator=(MString&& other) noexcept { if (this != &other) { Release(); m_data = other.m_data; other.m_data = nullptr; } return *this; }
    MString& operator=(LPCWSTR text) { MString t(text); *this = std::move(t); return *this; }

    // The text, never null ("" for an empty string).
    operator LPCWSTR() const { return GetString(); }
    // The text, never null.
    LPCWSTR GetString() const { return m_data ? m_data->text() : L""; }
    // Number of characters.
    int GetLength() const { return m_data ? m_data->length : 0; }
    // True for no characters.
    bool IsEmpty() const { return GetLength() == 0; }
    // Drops the text.
    void Empty() { Release(); }
    // Character i, or 0 outside the text.
    WCHAR GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_data->text()[i] : 0; }
    WCHAR operator[](int i) const { return GetAt(i); }

    // Writable buffer of at least minLength characters plus terminator.
    LPWSTR GetBuffer(int minLength = 0) {
        int len = GetLength();
        int cap = minLength > len ? minLength : len;
        if (!m_data || m_data->refs > 1 || m_data->capacity < cap) {
            Data* d = Alloc(cap);
            if (len) memcpy(d->text(), m_data->text(), len * sizeof(WCHAR));
            d->length = len; d->text()[len] = 0;
            Release(); m_data = d;
        }
        return m_data->text();
    }
    // Ends a GetBuffer: length is newLength, or the terminated length for -1.
    void ReleaseBuffer(int newLength = -1) {
        if (!m_data) return;
        if (newLength < 0) newLength = (int)wcslen(m_data->text());
        if (newLength > m_data->capacity) newLength = m_data->capacity;
        m_data->length = newLength; m_data->text()[newLength] = 0;
    }
    // Sets the length to newLength (shortening or growing with zeros; below 0 is 0).
    void SetLength(int newLength) {
        if (newLength < 0) newLength = 0;
        const int len = GetLength();
        LPWSTR buf = GetBuffer(newLength);
        if (newLength > len) wmemset(buf + len, 0, newLength - len);
        m_data->length = newLength; buf[newLength] = 0;
    }

    // Appends text (its own text included).
    MString& operator+=(LPCWSTR text) { Append(text, text ? (int)wcslen(text) : 0); return *this; }
    MString& operator+=(const MString& s) { Append(s.GetString(), s.GetLength()); return *this; }
    MString& operator+=(WCHAR ch) { Append(&ch, 1); return *this; }
    friend MString operator+(const MString& a, LPCWSTR b) { MString r(a); r += b; return r; }
    friend MString operator+(LPCWSTR a, const MString& b) { MString r(a); r += b; return r; }
    friend MString operator+(const MString& a, const MString& b) { MString r(a); r += b; return r; }

    // wcscmp against other (null counts as empty).
    int Compare(LPCWSTR other) const { return wcscmp(GetString(), other ? other : L""); }
    // The same without case.
    int CompareNoCase(LPCWSTR other) const { return _wcsicmp(GetString(), other ? other : L""); }
    friend bool operator==(const MString& a, LPCWSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCWSTR a, const MString& b) { return b.Compare(a) == 0; }
    friend bool operator==(const MString& a, const MString& b) { return a.GetLength() == b.GetLength() && a.Compare(b) == 0; }
    friend bool operator!=(const MString& a, LPCWSTR b) { return !(a == b); }
    friend bool operator!=(const MString& a, const MString& b) { return !(a == b); }
    friend bool operator<(const MString& a, const MString& b) { return a.Compare(b) < 0; }

    // Index of ch from start on, or -1.
    int Find(WCHAR ch, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < GetLength(); ++i) if (m_data->text()[i] == ch) return i;
        return -1;
    }
    // Index of sub from start on, or -1.
    int Find(LPCWSTR sub, int start = 0) const {
        if (!sub || start > GetLength()) return -1;
        const wchar_t* p = wcsstr(GetString() + (start < 0 ? 0 : start), sub);
        return p ? (int)(p - GetString()) : -1;
    }
    // The first n characters (all when fewer).
    MString Left(int n) const { return Mid(0, n); }
    // The last n characters (all when fewer).
    MString Right(int n) const { int len = GetLength(); if (n > len) n = len; return n <= 0 ? MString() : Mid(len - n, n); }
    // count characters from first (-1: to the end), clamped to the text.
    MString Mid(int first, int count = -1) const {
        int len = GetLength();
        if (first < 0) first = 0;
        if (first > len) first = len;
        if (count < 0 || count > len - first) count = len - first;
        return MString(GetString() + first, count);
    }
    // printf-style formatting into this string.
    void Format(LPCWSTR format, ...) { va_list args; va_start(args, format); FormatV(format, args); va_end(args); }
    // The same with a va_list.
    // A format that cannot be printed within FORMAT_MAX_LENGTH characters leaves the string empty.
    void FormatV(LPCWSTR format, va_list args) {
        for (int cap = 256; cap <= FORMAT_MAX_LENGTH; cap *= 2) {
            va_list copy; va_copy(copy, args);
            LPWSTR buf = GetBuffer(cap);
            int n = _vsnwprintf(buf, cap, format ? format : L"", copy);
            va_end(copy);
            if (n >= 0 && n < cap) { ReleaseBuffer(n); return; }
        }
        Empty();
    }
    static constexpr int FORMAT_MAX_LENGTH = 1 << 20;

private:
    struct Data {
        volatile LONG refs;
        int length;
        int capacity;
        WCHAR* text() { return reinterpret_cast<WCHAR*>(this + 1); }
    };
    static Data* Alloc(int capacity) {
        Data* d = static_cast<Data*>(::operator new(sizeof(Data) + (capacity + 1) * sizeof(WCHAR)));
        d->refs = 1; d->length = 0; d->capacity = capacity; d->text()[0] = 0;
        return d;
    }
    void Assign(LPCWSTR text, int length) {
        Release();
        if (text && length > 0) { Data* d = Alloc(length); memcpy(d->text(), text, length * sizeof(WCHAR)); d->length = length; d->text()[length] = 0; m_data = d; }
    }
    void Append(LPCWSTR text, int n) {
        if (!text || n <= 0) return;
        if (m_data && text >= m_data->text() && text <= m_data->text() + m_data->capacity) {
            // Text out of this string's own buffer, which growing may free: append a copy.
            MString keep(text, n);
            Append(keep.GetString(), n);
            return;
        }
        int len = GetLength();
        LPWSTR buf = GetBuffer(len + n);
        memmove(buf + len, text, n * sizeof(WCHAR));
        ReleaseBuffer(len + n);
    }
    void Release() {
        if (m_data && InterlockedDecrement(&m_data->refs) == 0) ::operator delete(m_data);
        m_data = nullptr;
    }
    Data* m_data;
};

// A point in client or screen pixels; converts to and from POINT.
class MPoint : public POINT {
public:
    MPoint() { x = 0; y = 0; }
    MPoint(int px, int py) { x = px; y = py; }
    MPoint(POINT p) { x = p.x; y = p.y; }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
};

// A rectangle (left, top, right, bottom); converts to and from RECT.
class MRect : public RECT {
public:
    MRect() { left = top = right = bottom = 0; }
    MRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    MRect(const RECT& rc) { left = rc.left; top = rc.top; right = rc.right; bottom = rc.bottom; }
    MRect(const RECT* rc) { if (rc) *this = *rc; else left = top = right = bottom = 0; }
    MRect& operator=(const RECT& rc) { left = rc.left; top = rc.top; right = rc.right; bottom = rc.bottom; return *this; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    MPoint TopLeft() const { return MPoint(left, top); }
    MPoint BottomRight() const { return MPoint(right, bottom); }
    MPoint CenterPoint() const { return MPoint((left + right) / 2, (top + bottom) / 2); }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Intersection of a and b; false (and empty) when they do not meet.
    bool IntersectRect(const RECT& a, const RECT& b) { return ::IntersectRect(this, &a, &b) != 0; }
    bool UnionRect(const RECT& a, const RECT& b) { return ::UnionRect(this, &a, &b) != 0; }
    bool operator==(const RECT& rc) const { return left == rc.left && top == rc.top && right == rc.right && bottom == rc.bottom; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
};

} // namespace Qelvo
