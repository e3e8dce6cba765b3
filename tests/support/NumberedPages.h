#pragma once

class PrintCanvas;

/** A finished document of \a pages pages, each holding only "第n頁" (n from 1). */
void drawNumberedPages(PrintCanvas& canvas, int pages);
