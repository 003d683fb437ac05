#pragma once

// Hands the master-data screens to the main window's actions.
void RegisterMasterDataScreens();
