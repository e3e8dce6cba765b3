#pragma once

class QWidget;

/** Right edge on the screen's, bottom edge 375 twips above the screen's; failures ignored. */
void PlaceFormBottomRight(QWidget* window);
/** Centred, with the 375-twip task-bar allowance; failures ignored. */
void CenterForm(QWidget* window);
