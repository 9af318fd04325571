package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// A grid of cells filled with tiles cut from one image. Static tiles count
// from 1 in reading order; animated tiles from -1 stand for a static one.
public class TiledLayer extends Layer {
    int cellHeight;
    int cellWidth;
    int rows;
    int columns;
    int[][] cells;
    Image image;
    int numberOfTiles;
    int[] tileX;
    int[] tileY;
    int[] animatedTiles;
    int animatedCount;

    public TiledLayer(int columns, int rows, Image image, int tileWidth, int tileHeight) {
        super(columns >= 1 && tileWidth >= 1 ? tileWidth * columns : -1,
                rows >= 1 && tileHeight >= 1 ? tileHeight * rows : -1);
        if (image == null) {
            throw new NullPointerException();
        }
        if (image.getWidth() % tileWidth != 0 || image.getHeight() % tileHeight != 0) {
            throw new IllegalArgumentException();
        }
        this.columns = columns;
        this.rows = rows;
        cells = new int[rows][columns];
        install(image, staticCount(image, tileWidth, tileHeight) + 1, tileWidth, tileHeight, true);
    }

    public void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        if (!visible) {
            return;
        }
        // Only the cells that meet the clip: a cell outside it draws nothing.
        long clipX = g.getClipX();
        long clipY = g.getClipY();
        int firstColumn = firstCell(clipX - x, cellWidth);
        int lastColumn = lastCell(clipX + g.getClipWidth() - x, cellWidth, columns);
        int firstRow = firstCell(clipY - y, cellHeight);
        int lastRow = lastCell(clipY + g.getClipHeight() - y, cellHeight, rows);
        int cw = cellWidth;
        int ch = cellHeight;
        for (int r = firstRow; r <= lastRow; r++) {
            int[] row = cells[r];
            int cy = y + r * ch;
            for (int c = firstColumn; c <= lastColumn; c++) {
                int tile = row[c];
                if (tile == 0) {
                    continue;
                }
                if (tile < 0) {
                    tile = getAnimatedTile(tile);
                    if (tile == 0) {
                        continue;
                    }
                }
                g.drawRegion(image, tileX[tile], tileY[tile], cw, ch, Sprite.TRANS_NONE, x + c * cw, cy,
                        Graphics.TOP | Graphics.LEFT);
            }
        }
    }

    // The first cell whose right edge lies beyond the clip's left (relative to
    // the layer), at least 0.
    private static int firstCell(long from, int size) {
        return from <= 0 ? 0 : (int) Math.min(from / size, Integer.MAX_VALUE);
    }

    // The last cell starting before the clip's right edge, at most count - 1.
    private static int lastCell(long to, int size, int count) {
        if (to <= 0) {
            return -1;
        }
        long last = (to - 1) / size;
        return last >= count ? count - 1 : (int) last;
    }

    public int createAnimatedTile(int staticTileIndex) {
        if (staticTileIndex < 0 || staticTileIndex >= numberOfTiles) {
            throw new IndexOutOfBoundsException();
        }
        if (animatedTiles == null) {
            animatedTiles = new int[4];
            animatedCount = 1;
        } else if (animatedCount == animatedTiles.length) {
            int[] grown = new int[animatedTiles.length * 2];
            System.arraycopy(animatedTiles, 0, grown, 0, animatedTiles.length);
            animatedTiles = grown;
        }
        animatedTiles[animatedCount] = staticTileIndex;
        return -(animatedCount++);
    }

    public void setAnimatedTile(int animatedTileIndex, int staticTileIndex) {
        if (staticTileIndex < 0 || staticTileIndex >= numberOfTiles) {
            throw new IndexOutOfBoundsException();
        }
        animatedTiles[animatedSlot(animatedTileIndex)] = staticTileIndex;
    }

    public int getAnimatedTile(int animatedTileIndex) {
        return animatedTiles[animatedSlot(animatedTileIndex)];
    }

    private int animatedSlot(int animatedTileIndex) {
        int n = -animatedTileIndex;
        if (animatedTiles == null || n <= 0 || n >= animatedCount) {
            throw new IndexOutOfBoundsException();
        }
        return n;
    }

    public void setCell(int col, int row, int tileIndex) {
        checkCell(col, row);
        checkTile(tileIndex);
        cells[row][col] = tileIndex;
    }

    public int getCell(int col, int row) {
        checkCell(col, row);
        return cells[row][col];
    }

    public void fillCells(int col, int row, int numCols, int numRows, int tileIndex) {
        if (numCols < 0 || numRows < 0) {
            throw new IllegalArgumentException();
        }
        if (col < 0 || row < 0 || col >= columns || row >= rows || numCols > columns - col
                || numRows > rows - row) {
            throw new IndexOutOfBoundsException();
        }
        checkTile(tileIndex);
        for (int r = row; r < row + numRows; r++) {
            for (int c = col; c < col + numCols; c++) {
                cells[r][c] = tileIndex;
            }
        }
    }

    public void setStaticTileSet(Image image, int tileWidth, int tileHeight) {
        if (tileWidth < 1 || tileHeight < 1) {
            throw new IllegalArgumentException();
        }
        if (image == null) {
            throw new NullPointerException();
        }
        if (image.getWidth() % tileWidth != 0 || image.getHeight() % tileHeight != 0) {
            throw new IllegalArgumentException();
        }
        setWidthImpl(columns * tileWidth);
        setHeightImpl(rows * tileHeight);
        int n = staticCount(image, tileWidth, tileHeight);
        install(image, n + 1, tileWidth, tileHeight, n >= numberOfTiles - 1);
    }

    public final int getCellWidth() {
        return cellWidth;
    }

    public final int getCellHeight() {
        return cellHeight;
    }

    public final int getColumns() {
        return columns;
    }

    public final int getRows() {
        return rows;
    }

    private static int staticCount(Image image, int tileWidth, int tileHeight) {
        return (image.getWidth() / tileWidth) * (image.getHeight() / tileHeight);
    }

    private void checkCell(int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows) {
            throw new IndexOutOfBoundsException();
        }
    }

    private void checkTile(int tileIndex) {
        if (tileIndex > 0 && tileIndex >= numberOfTiles) {
            throw new IndexOutOfBoundsException();
        }
        if (tileIndex < 0 && (animatedTiles == null || -tileIndex <= 0 || -tileIndex >= animatedCount)) {
            throw new IndexOutOfBoundsException();
        }
    }

    private void install(Image image, int n, int tileWidth, int tileHeight, boolean keep) {
        cellWidth = tileWidth;
        cellHeight = tileHeight;
        this.image = image;
        numberOfTiles = n;
        tileX = new int[n];
        tileY = new int[n];
        if (!keep) {
            for (int r = 0; r < rows; r++) {
                int[] row = cells[r];
                for (int c = 0; c < columns; c++) {
                    row[c] = 0;
                }
            }
            animatedTiles = null;
            animatedCount = 0;
        }
        int k = 1;
        int w = image.getWidth();
        int h = image.getHeight();
        for (int ty = 0; ty < h; ty += tileHeight) {
            for (int tx = 0; tx < w; tx += tileWidth) {
                tileX[k] = tx;
                tileY[k] = ty;
                k++;
            }
        }
    }
}
