#pragma once

// Hands the wage screens to the main window's actions.
void RegisterWageScreens();
