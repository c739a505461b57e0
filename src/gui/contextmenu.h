// The calculator's context menu on its window background: copy the inputs
// and results as text, and plan several sites in the planner, which starts as
// its own program with the current inputs as its first camera group.
#pragma once

#include <QString>

class MainWindow;

// The current inputs and results, one "caption value" per line.
QString calculatorSummary(const MainWindow *window);
// A planning file of one camera group and its site's hardware, the inputs as
// the fields hold them.
QString calculatorPlan(const MainWindow *window);
// Adds the menu's actions, with their shortcuts, to the central widget.
void addContextMenu(MainWindow *window);
