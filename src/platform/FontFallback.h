#pragma once

/**
 * The suite's documents and windows name Windows fonts ("標楷體", "細明體", "新細明體",
 * "Times New Roman"). Where a name is not installed, it is substituted by an installed font of
 * the same style (AR PL UKai for the brush face, AR PL UMing for the Ming faces). Call once
 * after the application object exists.
 */
void installFontFallbacks();
