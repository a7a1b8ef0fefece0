// The main window's context menus: the pane menu (contextMenuVTK) and the menus of the
// element list, the phase and template trees, the evaluation table, the canal list, the
// 3-D preset lists and the picture gallery (VUXQuilm slots in MenusContexto.cpp).
//
// Every menu is built anew at each request from the state of the open study, shown at the
// cursor and destroyed after the choice. Entries with a command name as object name go to
// the dispatcher; the others call the window's feature slots directly.
#pragma once

#include <functional>

class QMenu;

// Shows a built menu and returns once it has closed (by default QMenu::exec at the cursor).
// Tests replace it to read the entries and choose one.
std::function<void(QMenu*)>& exibidorMenuContexto();
