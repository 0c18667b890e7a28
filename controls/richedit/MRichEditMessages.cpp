// MRichEdit: the thin wrappers that each send one message to the services,
// and the rich text files.
#include "RichEdit.h"
#include "CTxtWinHost.h"
#include <cstdio>
#include <vector>

namespace Qelvo {

namespace {

// UTF-16, the code page of every text exchange with the services.
constexpr UINT UTF16_CODE_PAGE = 1200;
// Largest line GetLine asks for: the services read the size from one 16-bit word.
constexpr int MAX_LINE_REQUEST = 0xFFFF;
// Format bits of the character-format messages.
constexpr WPARAM FORMAT_WORD = SCF_SELECTION | SCF_WORD;

} // namespace

// The flags choose what is counted, such as GTL_NUMCHARS for characters. The structure travels by
// address in wParam, so it only has to live until Send returns.
long MRichEdit::GetTextLength(DWORD flags) {
    GETTEXTLENGTHEX length = {flags, UTF16_CODE_PAGE};
    return (long)Send(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
}

int MRichEdit::GetModify() {
    if (!GetTextServices()) return 0;
    // Some services answer -1 for "modified".
    return Send(EM_GETMODIFY) != 0 ? 1 : 0;
}

void MRichEdit::SetModify(int modified) { Send(EM_SETMODIFY, (WPARAM)modified, 0); }

void MRichEdit::GetSel(CHARRANGE& range) {
    // Cleared first, so the caller reads an empty range at 0 if the message writes nothing.
    range.cpMin = range.cpMax = 0;
    Send(EM_EXGETSEL, 0, (LPARAM)&range);
}

void MRichEdit::GetSel(long& start, long& end) {
    CHARRANGE range;
    GetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

int MRichEdit::SetSel(CHARRANGE& range) { return (int)Send(EM_EXSETSEL, 0, (LPARAM)&range); }

int MRichEdit::SetSel(long start, long end) {
    CHARRANGE range = {start, end};
    return SetSel(range);
}

// Null is replaced before sending, so the message never carries a null pointer.
void MRichEdit::ReplaceSel(LPCWSTR text, int undoable) { Send(EM_REPLACESEL, (WPARAM)undoable, (LPARAM)(text ? text : L"")); }

void MRichEdit::ReplaceSelW(LPCWSTR text, int undoable) { ReplaceSel(text, undoable); }

MString MRichEdit::GetSelText() {
    if (!GetTextServices()) return MString();
    CHARRANGE range;
    GetSel(range);
    const long count = range.cpMax - range.cpMin;
    if (count <= 0) return MString();
    // EM_GETSELTEXT takes no buffer size, so the room must be worked out from the selection
    // beforehand. A selection from 3 to 8 has 5 characters and gets 6 elements, the last for the
    // terminator.
    std::vector<wchar_t> buffer((size_t)count + 1, 0);
    Send(EM_GETSELTEXT, 0, (LPARAM)buffer.data());
    buffer[(size_t)count] = 0;
    return MString(buffer.data());
}

// The range 0 to -1 is the platform's way to say the whole text.
int MRichEdit::SetSelAll() { return SetSel(0, -1); }
int MRichEdit::SetSelNone() { return SetSel(-1, 0); }

int MRichEdit::GetZoom(int& numerator, int& denominator) {
    return Send(EM_GETZOOM, (WPARAM)&numerator, (LPARAM)&denominator) == 1 ? 1 : 0;
}

int MRichEdit::SetZoom(int numerator, int denominator) {
    // The casts turn a negative value into a huge one (-1 becomes 4294967295), so one comparison
    // per argument rejects both negative and too large values before anything is sent.
    if ((unsigned)numerator > RICHEDIT_MAX_ZOOM || (unsigned)denominator > RICHEDIT_MAX_ZOOM) return 0;
    return Send(EM_SETZOOM, (WPARAM)numerator, (LPARAM)denominator) == 1 ? 1 : 0;
}

// A ratio of 0 to 0 is how EM_SETZOOM switches zooming off.
int MRichEdit::SetZoomOff() { return Send(EM_SETZOOM, 0, 0) == 1 ? 1 : 0; }

WORD MRichEdit::GetSelectionType() { return (WORD)Send(EM_SELECTIONTYPE); }

int MRichEdit::GetAutoURLDetect() { return Send(EM_GETAUTOURLDETECT) == 1 ? 1 : 0; }

// EM_AUTOURLDETECT answers zero for success, so the test is the reverse of the one in
// GetAutoURLDetect.
int MRichEdit::SetAutoURLDetect(int on) { return Send(EM_AUTOURLDETECT, (WPARAM)on, 0) == 0 ? 1 : 0; }

DWORD MRichEdit::GetEventMask() { return (DWORD)Send(EM_GETEVENTMASK); }

// The answer is the mask that was in force before, which lets a caller put it back later.
DWORD MRichEdit::SetEventMask(DWORD mask) { return (DWORD)Send(EM_SETEVENTMASK, 0, (LPARAM)mask); }

DWORD MRichEdit::SetDropAcceptFile(int accept) {
    // Only the drop bit changes: text changes must keep reaching OnTxNotify.
    const DWORD mask = GetEventMask();
    // Like SetEventMask, this returns the mask from before the change, not the new one.
    return SetEventMask(accept ? (mask | ENM_DROPFILES) : (mask & ~(DWORD)ENM_DROPFILES));
}

MString MRichEdit::GetTextRange(long start, long end) {
    // Without GTL_USECRLF a paragraph break counts as one character, the same as in character
    // positions, so the length can be compared with start and end.
    const long length = GetTextLength(GTL_NUMCHARS | GTL_PRECISE);
    // A negative end means up to the end of the text. With 5 characters, the range 1 to -1 becomes
    // 1 to 5 and needs a buffer of 5 elements: 4 characters and the terminator.
    if (end < 0 || end > length) end = length;
    // This also catches a failed length query: a negative length becomes the end, and no valid
    // start lies below it.
    if (start < 0 || start >= end) return MString();
    std::vector<wchar_t> buffer((size_t)(end - start) + 1, 0);
    TEXTRANGEW range = {};
    range.chrg.cpMin = start;
    range.chrg.cpMax = end;
    range.lpstrText = buffer.data();
    Send(EM_GETTEXTRANGE, 0, (LPARAM)&range);
    buffer.back() = 0;
    return MString(buffer.data());
}

void MRichEdit::HideSelection(int hide, int permanent) { Send(EM_HIDESELECTION, (WPARAM)hide, (LPARAM)permanent); }

void MRichEdit::ScrollCaret() { Send(EM_SCROLLCARET); }

int MRichEdit::InsertText(long position, LPCWSTR text, int undoable) {
    // The empty selection at position makes ReplaceSel insert without overwriting anything. The
    // caller's earlier selection is lost, and the result is that of SetSel, not of the insertion.
    const int result = SetSel(position, position);
    ReplaceSel(text, undoable);
    return result;
}

int MRichEdit::AppendText(LPCWSTR text, int undoable) {
    const int result = SetSel(-1, -1);
    ReplaceSel(text, undoable);
    return result;
}

DWORD MRichEdit::GetDefaultCharFormat(CHARFORMAT2W& format) {
    // The services tell the structure versions apart by cbSize, so it is set here and callers need
    // not fill it in.
    format.cbSize = sizeof(CHARFORMAT2W);
    return (DWORD)Send(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&format);
}

int MRichEdit::SetDefaultCharFormat(CHARFORMAT2W& format) {
    if (!m_pHost) return 0;
    format.cbSize = sizeof(CHARFORMAT2W);
    if (Send(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&format) != 1) return 0;
    // The caller's format may change only the attributes named in its dwMask, for example bold
    // alone. Reading the default back gives the host the complete format, with face and size,
    // instead of that fragment.
    CHARFORMAT2W applied = {};
    applied.cbSize = sizeof(CHARFORMAT2W);
    Send(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&applied);
    m_pHost->SetCharFormat(applied);
    return 1;
}

DWORD MRichEdit::GetSelectionCharFormat(CHARFORMAT2W& format) {
    format.cbSize = sizeof(CHARFORMAT2W);
    return (DWORD)Send(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
}

int MRichEdit::SetSelectionCharFormat(CHARFORMAT2W& format) {
    if (!m_pHost) return 0;
    format.cbSize = sizeof(CHARFORMAT2W);
    return Send(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format) == 1 ? 1 : 0;
}

int MRichEdit::SetWordCharFormat(CHARFORMAT2W& format) {
    if (!m_pHost) return 0;
    format.cbSize = sizeof(CHARFORMAT2W);
    // SCF_WORD works only together with SCF_SELECTION. With an empty selection inside a word, the
    // whole word is formatted.
    return Send(EM_SETCHARFORMAT, FORMAT_WORD, (LPARAM)&format) == 1 ? 1 : 0;
}

DWORD MRichEdit::GetParaFormat(PARAFORMAT2& format) {
    format.cbSize = sizeof(PARAFORMAT2);
    return (DWORD)Send(EM_GETPARAFORMAT, 0, (LPARAM)&format);
}

int MRichEdit::SetParaFormat(PARAFORMAT2& format) {
    if (!m_pHost) return 0;
    format.cbSize = sizeof(PARAFORMAT2);
    // The host's copy is touched only after the services have accepted the format, so a refused
    // one leaves the host as it was.
    if (Send(EM_SETPARAFORMAT, 0, (LPARAM)&format) != 1) return 0;
    m_pHost->SetParaFormat(format);
    return 1;
}

// The services are checked first in this group, so without them nothing is sent and the answer is
// 0.
int MRichEdit::CanUndo() { return GetTextServices() && Send(EM_CANUNDO) != 0 ? 1 : 0; }
int MRichEdit::CanRedo() { return GetTextServices() && Send(EM_CANREDO) != 0 ? 1 : 0; }
int MRichEdit::CanPaste(UINT format) { return GetTextServices() && Send(EM_CANPASTE, format, 0) != 0 ? 1 : 0; }
int MRichEdit::Undo() { return GetTextServices() && Send(EM_UNDO) != 0 ? 1 : 0; }
int MRichEdit::Redo() { return GetTextServices() && Send(EM_REDO) != 0 ? 1 : 0; }

void MRichEdit::Clear() {
    // WM_CLEAR deletes just the selection, so everything has to be selected first to empty the
    // control.
    SetSelAll();
    Send(WM_CLEAR);
}

void MRichEdit::Copy() {
    // In password mode nothing is sent, which keeps the hidden text off the clipboard.
    if (m_bPassword) return;
    Send(WM_COPY);
}

void MRichEdit::Cut() {
    // As in Copy, password mode stops here, so the text is neither copied nor deleted.
    if (m_bPassword) return;
    Send(WM_CUT);
}

void MRichEdit::Paste() { Send(WM_PASTE); }

int MRichEdit::GetLineCount() { return GetTextServices() ? (int)Send(EM_GETLINECOUNT) : 0; }

MString MRichEdit::GetLine(int line, int maximum) {
    if (maximum < 0) maximum = 0;
    if (maximum > MAX_LINE_REQUEST) maximum = MAX_LINE_REQUEST;
    // The extra element holds the terminator and also guarantees that buffer[0] exists when
    // maximum is 0.
    std::vector<wchar_t> buffer((size_t)maximum + 1, 0);
    // EM_GETLINE reads the buffer's capacity from its first word and then overwrites that word
    // with text.
    buffer[0] = (wchar_t)maximum;
    const LRESULT copied = Send(EM_GETLINE, (WPARAM)line, (LPARAM)buffer.data());
    if (copied <= 0) return MString();
    // EM_GETLINE does not terminate what it copies. With a maximum of 80 and 12 characters copied,
    // the zero goes to buffer[12]; the clamp keeps the index inside the buffer.
    buffer[(size_t)(copied < maximum ? copied : maximum)] = 0;
    return MString(buffer.data());
}

int MRichEdit::LineIndex(int line) { return (int)Send(EM_LINEINDEX, (WPARAM)line, 0); }
int MRichEdit::LineLength(int index) { return (int)Send(EM_LINELENGTH, (WPARAM)index, 0); }
int MRichEdit::LineScroll(int lines, int characters) {
    // The message takes characters in wParam and lines in lParam, the opposite of this method's
    // parameter order.
    return Send(EM_LINESCROLL, (WPARAM)characters, (LPARAM)lines) != 0 ? 1 : 0;
}

long MRichEdit::LineFromChar(long index) { return GetTextServices() ? (long)Send(EM_EXLINEFROMCHAR, 0, index) : 0; }

MPoint MRichEdit::PosFromChar(UINT index) {
    POINTL pt = {0, 0};
    // The rich edit form of this message writes the position through the pointer in wParam, so pt
    // stays at 0, 0 if nothing is written.
    Send(EM_POSFROMCHAR, (WPARAM)&pt, (LPARAM)index);
    return MPoint(pt.x, pt.y);
}

int MRichEdit::CharFromPos(MPoint pt) {
    if (!GetTextServices()) return 0;
    POINTL p = {pt.x, pt.y};
    return (int)Send(EM_CHARFROMPOS, 0, (LPARAM)&p);
}

void MRichEdit::EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER); }

UINT MRichEdit::SetUndoLimit(UINT limit) { return GetTextServices() ? (UINT)Send(EM_SETUNDOLIMIT, limit, 0) : 0; }

void MRichEdit::LineUp() { Send(WM_VSCROLL, SB_LINEUP); }
void MRichEdit::LineDown() { Send(WM_VSCROLL, SB_LINEDOWN); }
void MRichEdit::PageUp() { Send(WM_VSCROLL, SB_PAGEUP); }
void MRichEdit::PageDown() { Send(WM_VSCROLL, SB_PAGEDOWN); }
void MRichEdit::HomeUp() { Send(WM_VSCROLL, SB_TOP); }
void MRichEdit::EndDown() { Send(WM_VSCROLL, SB_BOTTOM); }
// The horizontal codes share their values with the vertical ones: SB_LINEUP equals SB_LINELEFT,
// SB_TOP equals SB_LEFT and SB_BOTTOM equals SB_RIGHT.
void MRichEdit::LineLeft() { Send(WM_HSCROLL, SB_LINEUP); }
void MRichEdit::LineRight() { Send(WM_HSCROLL, SB_LINEDOWN); }
void MRichEdit::PageLeft() { Send(WM_HSCROLL, SB_PAGEUP); }
void MRichEdit::PageRight() { Send(WM_HSCROLL, SB_PAGEDOWN); }
void MRichEdit::HomeLeft() { Send(WM_HSCROLL, SB_TOP); }
void MRichEdit::EndRight() { Send(WM_HSCROLL, SB_BOTTOM); }

// ===== rich text files =====

DWORD CALLBACK MRichEdit::RtfWriteCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    // The cookie is the FILE pointer that SaveRtf put into the EDITSTREAM.
    FILE* file = (FILE*)cookie;
    const size_t written = file && count > 0 ? fwrite(buffer, 1, (size_t)count, file) : 0;
    if (done) *done = (LONG)written;
    // A short write (a full disk) ends the stream with an error.
    return count > 0 && written < (size_t)count ? 1 : 0;
}

DWORD CALLBACK MRichEdit::RtfReadCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    FILE* file = (FILE*)cookie;
    // If the services ask for 4096 bytes at a time, a file of 10000 bytes gives 4096, 4096, 1808
    // and then 0. A count of 0 with no error ends the stream.
    const size_t read = file && count > 0 ? fread(buffer, 1, (size_t)count, file) : 0;
    if (done) *done = (LONG)read;
    // The end of the file is a short read; only a failure of the file is an error.
    return file && ferror(file) ? 1 : 0;
}

DWORD MRichEdit::SaveRtf(LPCWSTR path) {
    // The services are checked before the file is opened, because mode wb would already have
    // emptied an existing file.
    if (!path || !GetTextServices()) return 0;
    FILE* file = _wfopen(path, L"wb");
    if (!file) return 0;
    EDITSTREAM stream = {(DWORD_PTR)file, 0, &MRichEdit::RtfWriteCallback};
    const LRESULT written = Send(EM_STREAMOUT, SF_RTF, (LPARAM)&stream);
    // fclose writes out what is still buffered, so a full disk may show up only here. The result
    // is therefore read after closing, and a failed save returns 0 but leaves the partial file
    // behind.
    const bool closed = fclose(file) == 0;
    return stream.dwError == 0 && closed ? (DWORD)written : 0;
}

DWORD MRichEdit::LoadRtf(LPCWSTR path) {
    if (!path || !GetTextServices()) return 0;
    FILE* file = _wfopen(path, L"rb");
    if (!file) return 0;
    EDITSTREAM stream = {(DWORD_PTR)file, 0, &MRichEdit::RtfReadCallback};
    // Without SFF_SELECTION the stream replaces the whole contents. The file is closed whatever
    // the outcome, and a non-zero result of the callback arrives in stream.dwError.
    const LRESULT read = Send(EM_STREAMIN, SF_RTF, (LPARAM)&stream);
    fclose(file);
    return stream.dwError == 0 ? (DWORD)read : 0;
}

long MRichEdit::StreamOut(int format, EDITSTREAM& stream) {
    // The caller supplies the callback and cookie here and has to look at stream.dwError itself,
    // since the returned count alone does not tell of an error.
    return GetTextServices() ? (long)Send(EM_STREAMOUT, (WPARAM)format, (LPARAM)&stream) : 0;
}

long MRichEdit::StreamIn(int format, EDITSTREAM& stream) {
    return GetTextServices() ? (long)Send(EM_STREAMIN, (WPARAM)format, (LPARAM)&stream) : 0;
}

} // namespace Qelvo
