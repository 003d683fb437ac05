#pragma once

// Hands the piecework screens to the main window's actions.
void RegisterPieceworkScreens();
