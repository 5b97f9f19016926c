/*
 * Runs the layout pass of the ladder page. Desenha refits the geometry and totals the heights of
 * all logics to clamp the scroll position. It then walks the logics top to bottom, storing each
 * one's topY and bottomY and drawing only those that meet the image. The logic being edited is
 * drawn open from the working copy unless monitoring runs. logicAtY reads the bounds stored by the
 * last pass, and RolaParaLogica repeats the same height rule, so all three must agree on which
 * logic counts as open.
 */
#include "core/ladder/drawing/ladder_layout.h"

#include <algorithm>

namespace velmora::ladder {

namespace {

int availableWidth(int imageWidth) {
    // The width used for fitting leaves 5 pixels of the image unused.
    return imageWidth - 5;
}

int logicHeight(const LadderGeometry& g, const TLogica& logic, bool drawnOpen) {
    return drawnOpen ? g.openLogicHeight() : AlturaLogica(g, logic);
}

} // namespace

void LadderPageState::setDisplay(OperandDisplay mode, int imageWidth, int imageHeight) {
    display = drawnDisplay(mode);
    resize(imageWidth, imageHeight);
}

void LadderPageState::resize(int imageWidth, int imageHeight) {
    // Fitting always starts from the base geometry of the mode, not from the current one, so
    // repeated resizes do not pile up truncation losses.
    LadderGeometry fitted = baseGeometry(display);
    if (AjustaGeometria(fitted, availableWidth(imageWidth), imageHeight)) {
        geometry = fitted;
    } else {
        // Too narrow to fit: the last geometry stays, with the new height.
        geometry.bitmapHeight = std::max(1, imageHeight);
    }
}

LadderLayout Desenha(LadderPageState& page, LadderPageSources& src, Canvas& canvas, Size image,
                     int scrollBoxWidth) {
    LadderGeometry& g = page.geometry;
    // The current geometry is refitted in place; when the width is too small the metrics stay as
    // they are and only the bitmap height changes.
    AjustaGeometria(g, availableWidth(image.width), image.height);
    const int imageHeight = image.height;

    // The first pass has nothing registered yet; each later pass drops what the previous one
    // registered before the cells are drawn again.
    if (page.drawnOnce) {
        src.monitor.clearRegistry();
    }
    page.drawnOnce = true;

    TPrograma& program = src.program;
    const int count = program.count();
    LadderLayout out;
    // The range allows 1.2 open-logic heights per logic, plus the top margin and 2 pixels.
    out.scrollBoxRange = static_cast<int>(1.2 * g.openLogicHeight() * count) + kTopMargin + 2;

    LadderDrawContext ctx{canvas,       g,           page.display,   src.symbols,
                          src.language, src.monitor, page.thickLines};
    canvas.setBrush(Brush{colors::white});
    canvas.fillRect({0, 0, std::max(g.bitmapWidth, image.width), imageHeight});

    const int open = src.workingCopy.number;
    const bool monitoring = src.monitor.running();

    // The scroll bar first, so the page is drawn at the position the bar can really take.
    int total = 0;
    for (int i = 1; i <= count; ++i) {
        total += logicHeight(g, program.logic(i), i == open && !monitoring);
    }
    // Worked case: a total of 800 gives a maximum of 865. In an image 400 high the maximum becomes
    // 565 and a position of 700 is clamped to 565. In an image 900 high the maximum is 0, the
    // position is 0 and the bar is hidden.
    int maximum = kTopMargin + total + 60;
    int position = std::min(page.scrollPosition, maximum);
    maximum = maximum > imageHeight ? maximum - imageHeight + 100 : 0;
    position = std::clamp(position, 0, maximum);
    page.scrollPosition = position;
    out.scrollBarMaximum = maximum;
    out.scrollBarPosition = position;
    out.scrollBarVisible = maximum > 0;

    // Logics above the visible part get negative y, so their stored bounds stay in page
    // coordinates shifted by the scroll.
    int y = kTopMargin - position;
    for (int i = 1; i <= count; ++i) {
        TLogica& logic = program.logic(i);
        logic.topY = y;
        const bool drawnOpen = i == open && !monitoring;
        const int height = logicHeight(g, logic, drawnOpen);
        // Only logics that overlap the image rows 0 to imageHeight - 1 are drawn, but every logic
        // still gets its bounds.
        if (y + height > 0 && y < imageHeight) {
            if (drawnOpen) {
                src.workingCopy.topY = y;
                DesenhaLogicaAberta(ctx, src.workingCopy, y);
                out.abrirComVisible = true;
                out.abrirComPosition = {scrollBoxWidth - 70, y + 10};
            } else {
                DesenhaLogicaFechada(ctx, logic, y);
            }
            if (out.firstDrawn == 0) {
                out.firstDrawn = i;
            }
            out.lastDrawn = i;
        }
        y += height;
        logic.bottomY = y;
    }

    // The open logic's bounds are copied to the working copy even when it was scrolled out of view
    // and not drawn.
    const bool isOpen = open >= 1 && open <= count;
    if (isOpen) {
        src.workingCopy.topY = program.logic(open).topY;
        src.workingCopy.bottomY = program.logic(open).bottomY;
        out.openLogicTop = src.workingCopy.topY;
    }
    out.insereLogicaEnabled = !isOpen;
    out.compilaEnabled = isOpen;
    return out;
}

int RolaParaLogica(const LadderPageState& page, const TPrograma& program, int openLogic,
                   bool monitoringRunning, int n) {
    // The sum of the heights of logics 1 to n - 1, so logic 1 always gives 0.
    n = std::clamp(n, 1, program.count());
    int sum = 0;
    for (int i = 1; i < n; ++i) {
        sum += logicHeight(page.geometry, program.logic(i), i == openLogic && !monitoringRunning);
    }
    return sum;
}

// Gives 0 for y in the top margin, below the last logic, or before any layout pass has set the
// bounds.
int logicAtY(const TPrograma& program, int y) {
    for (int i = 1; i <= program.count(); ++i) {
        const TLogica& logic = program.logic(i);
        if (y >= logic.topY && y < logic.bottomY) {
            return i;
        }
    }
    return 0;
}

} // namespace velmora::ladder
