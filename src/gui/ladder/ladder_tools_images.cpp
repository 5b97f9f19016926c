/*
 * Draws the ladder tool pictures with the same cell and link drawing routines the ladder page
 * uses, so no image files are needed. For each tool, sceneOf builds a small logic holding what the
 * tool places, together with the range of cells to cut the picture to. ladderToolImage draws that
 * logic on white with an empty symbol table, a default language and no monitoring, then crops it.
 * It adds a red cross for link deletion and a blue arrow for fill. ladderToolIcon and
 * ladderToolCursor both scale that picture down. The button table maps each action name to its
 * tool number, cursor name and hidden flag.
 */
#include "gui/ladder/ladder_tools_images.h"

#include "core/ladder/drawing/ladder_drawing.h"
#include "core/ladder/drawing/monitor_hooks.h"
#include "core/ladder/editing/editor_state.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/lang/language.h"
#include "core/tables/symbol_table.h"
#include "gui/adapters/qt_canvas.h"
#include "gui/ladder/ladder_canvas.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace velmora::gui {

namespace {

using namespace velmora::ladder;

// clang-format off
constexpr LadderToolButton kButtons[] = {
    {"TbCRArrow", kToolArrow, "", false},
    {"TbTho", kToolLine, "THO", false},
    {"TbPreenche", kToolFill, "Prenchimento", false},
    {"TbTVE", kToolLinkInsert, "TVE", false},
    {"TbApagaTVE", kToolLinkDelete, "APTVE", false},
    {"TBCNA", 1, "CNA", false},
    {"TbCNF", 2, "CNF", false},
    {"TbCBP", 3, "CBP", false},
    {"TbCBN", 4, "CBN", false},
    {"TBBOB", 5, "BOB", false},
    {"TBBON", 6, "BON", false},
    {"TBBOS", 7, "BOS", false},
    {"TBBOR", 8, "BOR", false},
    {"TBTON", 9, "TON", false},
    {"TBTOFF", 30, "TOFF", false},
    {"TBTP", 29, "TP", false},
    {"TBCUP", 31, "CUP", false},
    {"TBCDO", 33, "CDO", false},
    {"TBCUD", 10, "CUD", true},
    {"TBSUM_B", 21, "SUM_B", false},
    {"TBSUB_B", 20, "SUB_B", false},
    {"TBMUL_B", 19, "MUL_B", false},
    {"TBDIV_B", 18, "DIVI_B", false},
    {"TBSUM_W", 50, "SUM_W", false},
    {"TBSUB_W", 49, "SUB_W", false},
    {"TBMUL_W", 48, "MUL_W", false},
    {"TBDIV_W", 47, "DIVI_W", false},
    {"TbSum_L", 70, "SUM_L", true},
    {"TbSub_L", 69, "SUB_L", true},
    {"TbMul_L", 68, "MUL_L", true},
    {"TbDiv_L", 67, "DIVI_L", true},
    {"TbIgual_B", 11, "IGUAL_B", false},
    {"TbMaior_B", 13, "MAIOR_B", false},
    {"TbMaiorIgual_B", 14, "MAIORIGUAL_B", false},
    {"TbMenor_B", 15, "MENOR_B", false},
    {"TbMenorIgual_B", 16, "MENORIGUAL_B", false},
    {"TbDiferente_B", 12, "DIFERENTE_B", false},
    {"TbIgual_W", 51, "IGUAL_W", false},
    {"TbMaior_W", 53, "MAIOR_W", false},
    {"TbMaiorIgual_W", 54, "MAIORIGUAL_W", false},
    {"TbMenor_W", 55, "MENOR_W", false},
    {"TbMenorIgual_W", 56, "MENORIGUAL_W", false},
    {"TbDiferente_W", 52, "DIFERENTE_W", false},
    {"TbIgual_L", 61, "IGUAL_L", true},
    {"TbMaior_L", 63, "MAIOR_L", true},
    {"TbMaiorIgual_L", 64, "MAIORIGUAL_L", true},
    {"TbMenor_L", 65, "MENOR_L", true},
    {"TbMenorIgual_L", 66, "MENORIGUAL_L", true},
    {"TbDiferente_L", 62, "DIFERENTE_L", true},
    {"TBMBB", 57, "MBB", false},
    {"TBMWW", 58, "MWW", false},
    {"TBMBW", 59, "MBW", false},
    {"TBMWB", 60, "MWB", false},
    {"Tbmovp_dest_B", 46, "MOVP_DEST_B", false},
    {"Tbmovp_ori_B", 45, "MOVP_ORI_B", false},
    {"Tbmovp_dest_W", 72, "MOVP_DEST_W", false},
    {"Tbmovp_ori_W", 71, "MOVP_ORI_W", false},
    {"TbCR", 43, "CR", false},
    {"TbJUMP", 34, "JUMP", true},
    {"TbCALL", 35, "CALL", true},
    {"TbPID", 42, "PID", false},
    {"TbOPR", 28, "OPR", true},
};
// clang-format on

// A logic with the cells the picture shows, and the cells to cut it to.
struct Scene {
    // The logic holds only the cells the picture shows. Its topY is set to 0 in sceneOf.
    TLogica logic;
    // The top-left cell of the crop, counted in element columns.
    CellPosition from{0, 0};
    // The bottom-right cell of the crop, inclusive. ladderToolImage takes the right and bottom
    // edges of this cell.
    CellPosition to{0, 0};
    bool link = false; // a vertical link right of column 0, between rows 0 and 1
};

// Builds a scene per tool. Link tools get a 2×2 block of line cells, fill gets three line cells in
// a row, and an element tool gets its element alone. A tool with no element gets an empty logic
// with the crop at cell {0, 0}.
Scene sceneOf(int tool) {
    Scene scene;
    TLogica& logic = scene.logic;
    logic.topY = 0;
    const ElementKind* line = findElement("CRT");
    if (tool == kToolLinkInsert || tool == kToolLinkDelete) {
        // p.column + 1 shifts the block to element columns 1–2, rows 0–1. This matches the crop
        // {1,0}–{2,1} and leaves column 0 empty.
        for (const CellPosition p :
             {CellPosition{0, 0}, CellPosition{1, 0}, CellPosition{0, 1}, CellPosition{1, 1}}) {
            writeElement(logic, *line, p.column + 1, p.row);
        }
        scene.from = {1, 0};
        scene.to = {2, 1};
        scene.link = true;
        return scene;
    }
    if (tool == kToolFill) {
        // Three line cells in columns 1, 2 and 3 of row 0. The fill arrow is later drawn across
        // them.
        for (int c = 1; c <= 3; ++c) {
            writeElement(logic, *line, c, 0);
        }
        scene.from = {1, 0};
        scene.to = {3, 0};
        return scene;
    }
    const ElementKind* kind = elementOfTool(tool);
    if (kind == nullptr) {
        return scene;
    }
    // Coils are placed in the last element column and every other element in column 1. The picture
    // therefore shows the element where it sits on the ladder.
    const int c = kind->coilColumn ? kLastElementColumn : 1;
    writeElement(logic, *kind, c, 0);
    scene.from = {c, 0};
    // The crop covers every cell the element occupies. An element 3 columns wide and 2 rows tall
    // at column 1 gives to = {3, 1}.
    scene.to = {c + kind->columns() - 1, kind->rows() - 1};
    return scene;
}

// A plain arrow pointer, tip at (x, y).
void drawArrow(QPainter& p, int x, int y, int size) {
    // The seven points are fractions of size measured from the tip. The left edge runs straight
    // down from (x, y) to (x, y + size).
    const QPointF tip(x, y);
    const qreal s = size;
    const QPolygonF shape = {tip,
                             tip + QPointF(0, s),
                             tip + QPointF(s * 0.28, s * 0.74),
                             tip + QPointF(s * 0.48, s * 1.1),
                             tip + QPointF(s * 0.62, s * 1.03),
                             tip + QPointF(s * 0.43, s * 0.68),
                             tip + QPointF(s * 0.74, s * 0.68)};
    // The white outline around the black fill keeps the arrow visible both over the white picture
    // and over any background behind the cursor.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(shape);
}

} // namespace

// The span points into the static table, so it stays valid for the whole run of the program.
std::span<const LadderToolButton> ladderToolButtons() {
    return kButtons;
}

// A linear search over the table that returns the first button with this tool number. It returns
// null when no button has it, which ladderToolCursor uses to fall back to the system arrow.
const LadderToolButton* ladderToolButton(int tool) {
    const auto it = std::find_if(std::begin(kButtons), std::end(kButtons),
                                 [&](const LadderToolButton& b) { return b.tool == tool; });
    return it == std::end(kButtons) ? nullptr : &*it;
}

QImage ladderToolImage(int tool) {
    Scene scene = sceneOf(tool);
    // Operands are drawn as addresses so the pictures do not depend on any project's symbols.
    const LadderGeometry geometry = baseGeometry(OperandDisplay::Endereco);
    const Rect first = geometry.cellRect(scene.from.column, scene.from.row, 0);
    const Rect last = geometry.cellRect(scene.to.column, scene.to.row, 0);
    // The crop reaches 2 pixels past the first and last cells on each side. With first.left = 10
    // and last.right = 50 it starts at x = 8 and is 50 − 10 + 4 = 44 wide.
    const QRect cut(first.left - 2, first.top - 2, last.right - first.left + 4,
                    last.bottom - first.top + 4);

    // The canvas is one column pitch wider and one row pitch taller than the drawing.
    QImage image(geometry.drawingWidth() + geometry.columnPitch(),
                 geometry.openLogicHeight() + geometry.rowPitch(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The arrow and no-tool cases draw nothing from the scene. They return a white image the size
    // of the crop, with the arrow a third of the way in and 14 pixels shorter than the image.
    if (tool == kToolArrow || tool == kToolNone) {
        QImage arrow(cut.size(), QImage::Format_RGB32);
        arrow.fill(Qt::white);
        QPainter p(&arrow);
        p.setRenderHint(QPainter::Antialiasing);
        drawArrow(p, cut.width() / 3, 4, cut.height() - 14);
        return arrow;
    }
    {
        // The painter lives only inside this block, so painting ends before image.copy reads the
        // image.
        QPainter painter(&image);
        QtCanvas qtCanvas(painter);
        FontMappingCanvas canvas(qtCanvas);
        // A default-constructed symbol table and language, plus NoMonitoring, so the drawing needs
        // no open project.
        const tables::SymbolTable symbols;
        const Language language;
        NoMonitoring monitor;
        LadderDrawContext ctx{canvas,  geometry, OperandDisplay::Endereco, symbols, language,
                              monitor, false};
        // Every stored cell is visited. Only element columns with non-empty text are drawn, so the
        // empty rest of the logic stays white.
        for (int s = 0; s < kStorageColumns; ++s) {
            for (int r = 0; r < kEditedRows; ++r) {
                const std::string& text = scene.logic.cell(s, r).text;
                if (isElementColumn(s) && !text.empty()) {
                    DesenhaCelula(ctx, scene.logic, s, r, CellMode::Normal, text);
                }
            }
        }
        if (scene.link) {
            // The vertical link starts at row 0 and goes down, just right of the line cell in
            // element column 1. It is drawn as on an open logic.
            DesenhaLigacao(ctx, 0, storageColumn(1) + 1, 0, kLinkDown, LogicKind::Open);
        }
    }
    QImage picture = image.copy(cut);
    // The overlay is inset by 30% of the width on each side and 4 pixels top and bottom. Its pen
    // width scales with the picture's height.
    if (tool == kToolLinkDelete || tool == kToolFill) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF mark =
            QRectF(picture.rect()).adjusted(picture.width() * 0.3, 4, -picture.width() * 0.3, -4);
        if (tool == kToolLinkDelete) {
            p.setPen(QPen(QColor(200, 0, 0), picture.height() / 12.0));
            p.drawLine(mark.topLeft(), mark.bottomRight());
            p.drawLine(mark.topRight(), mark.bottomLeft());
        } else {
            const qreal y = picture.height() * 0.8;
            p.setPen(QPen(QColor(0, 0, 160), picture.height() / 8.0));
            p.drawLine(QPointF(mark.left(), y), QPointF(mark.right(), y));
            // The arrowhead is two strokes reaching 10 pixels back and 8 pixels up and down from
            // the line's right end.
            p.drawLine(QPointF(mark.right(), y), QPointF(mark.right() - 10, y - 8));
            p.drawLine(QPointF(mark.right(), y), QPointF(mark.right() - 10, y + 8));
        }
    }
    return picture;
}

// The picture is fitted inside 46×46 with its aspect ratio kept, then centred on a white 48×48
// square with a grey one-pixel frame. A 92×46 picture becomes 46×23 and is drawn at (1, 12).
QIcon ladderToolIcon(int tool) {
    const QImage picture = ladderToolImage(tool);
    QPixmap square(48, 48);
    square.fill(Qt::white);
    QPainter p(&square);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage scaled = picture.scaled(46, 46, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((48 - scaled.width()) / 2, (48 - scaled.height()) / 2, scaled);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, 47, 47);
    return QIcon(square);
}

QCursor ladderToolCursor(int tool) {
    // Tools with no button in the table use the system arrow as well.
    if (tool == kToolArrow || tool == kToolNone || ladderToolButton(tool) == nullptr) {
        return QCursor(Qt::ArrowCursor);
    }
    // The 32×32 pixmap starts transparent, so only the framed picture and the arrow show.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage scaled =
        ladderToolImage(tool).scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The picture, at most 22×22, goes in the bottom-right corner, clear of the arrow drawn at the
    // top-left.
    p.drawImage(32 - scaled.width(), 32 - scaled.height(), scaled);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::NoBrush);
    p.drawRect(32 - scaled.width(), 32 - scaled.height(), scaled.width() - 1, scaled.height() - 1);
    drawArrow(p, 0, 0, 14);
    // Painting is ended before the pixmap becomes a cursor. The hotspot (0, 0) is the arrow's tip.
    p.end();
    return QCursor(pixmap, 0, 0);
}

} // namespace velmora::gui
