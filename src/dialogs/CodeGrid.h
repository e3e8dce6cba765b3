#pragma once

class QTableWidget;

/** The code pick lists' grid: 新細明體 12, "代碼" and "說明", rows of 330 twips, one whole row picked. */
void setUpCodeGrid(QTableWidget& grid);
