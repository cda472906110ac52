#pragma once

#include <QString>
#include <QWidget>

// The tray's balloon on an XEmbed tray as a user meets it: the tooltip window shown, read and
// clicked.

// Null when no balloon shows.
QWidget* ShownBalloon();
// The texts of the balloon shown, one line each.
QString ShownBalloonText();
void ClickShownBalloon(Qt::MouseButton button = Qt::LeftButton);
