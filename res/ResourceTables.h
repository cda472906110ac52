#pragma once

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/MenuTemplate.h"
#include "platform/gui/Resources.h"

// The tables of the resource module, one file each.
extern const DialogTemplate kHostDialog;
extern const DialogTemplate kCheckerDialog;
extern const MenuTemplate kTrayMenu;
extern const IconResource kMainIcon;

// The whole module, as the program hands it to the layer at start.
extern const ResourceModule kResources;
