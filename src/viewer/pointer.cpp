// Clicks on the screen: what the cell under the pointer stands for.
#include "common/program.h"
#include "navigation/links.h"
#include "page/renderer.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "status/status.h"
#include "viewer/viewer.h"

void HandleClick(const DocumentIndex& index, ViewerState& state) {
    const uint16_t cell = PointerCell();
    const uint8_t column = LowByte(cell);
    const uint8_t row = HighByte(cell);
    // Columns count from 1, so a low byte of 0 is no cell.
    if (column < 1 || column > kScreenColumns) return;
    if (row >= kFirstTextRow && row <= kLastTextRow) {
        FollowLinkAt(index, state, column, row);
        return;
    }
    if (row != kStatusRow) return;
    bool extended = false;
    const uint8_t code = StatusKeyAt(column, extended);
    if (code == 0) return;
    // HandleKey chooses its table by ExtendedKey and looks CurrentKey up unchanged, so both are
    // set first and the code must already be upper-cased.
    Program.ExtendedKey = extended;
    state.CurrentKey = code;
    HandleKey(state);
}
