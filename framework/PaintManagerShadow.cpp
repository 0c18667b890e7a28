// The paint manager's drop-shadow setters: they reach the window's MShadow.
#include "PaintManager.h"
#include "Manager.h"

namespace Qelvo {

namespace {
// A COLORREF (0x00BBGGRR) in the shadow bitmap's own order (0x00RRGGBB).
DWORD ShadowColourFromColorRef(COLORREF colour) {
    return ((DWORD)GetRValue(colour) << 16) | ((DWORD)GetGValue(colour) << 8) | (DWORD)GetBValue(colour);
}
} // namespace

void PaintManager::CreateShadow(int show, bool flag) {
    MShadow::Initialize(Manager::m_hInstance, flag);
    m_shadow.ShowShadow(show);
    m_shadow.Create(this);
}

void PaintManager::SetShadowShow(int show) { m_shadow.ShowShadow(show); }

int PaintManager::SetSize(int size) { return m_shadow.SetSize(size); }

int PaintManager::SetSharpness(UINT sharpness) { return m_shadow.SetSharpness(sharpness); }

int PaintManager::SetDarkness(UINT darkness) { return m_shadow.SetDarkness(darkness); }

int PaintManager::SetPosition(int x, int y) { return m_shadow.SetPosition(x, y); }

int PaintManager::SetShadowColor(COLORREF colour) {
    m_shadow.SetColor(ShadowColourFromColorRef(colour));
    return 1;
}

void PaintManager::SetShadowImage(LPCWSTR path, MRect margins) {
    m_shadow.SetImage(path);
    m_shadow.SetShadowCorner(margins);  // refused when a margin is negative
}

void PaintManager::SetShadowImage(UINT id, MRect margins) {
    m_shadow.SetImage(id);
    m_shadow.SetShadowCorner(margins);
}

void PaintManager::DisableShadow(int disable) { m_shadow.DisableShadow(disable); }

} // namespace Qelvo
