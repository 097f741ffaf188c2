#pragma once
// The program's about and preview layouts from the source tree, plus a plain owner
// window layout, made the skin archive every window reads from.
namespace dialogs_test {

// False when the layouts cannot be read or packed.
bool InstallDialogLayouts();

}  // namespace dialogs_test
