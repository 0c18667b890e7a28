/*
 * Builds one combo row, either empty with a default colour or from the values given.
 */
#include "Combo.h"

namespace Qelvo {

ComboItemInfo::ComboItemInfo() : colour(COMBO_ITEM_DEFAULT_COLOR), data(0) {}

ComboItemInfo::ComboItemInfo(LPCWSTR itemText, int itemData, LPCWSTR itemImage, Gdiplus::ARGB itemColour)
    : text(itemText), imageName(itemImage), colour(itemColour), data(itemData) {}

} // namespace Qelvo
