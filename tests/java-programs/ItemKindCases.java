package javax.microedition.lcdui;

import java.util.Calendar;
import java.util.Date;
import java.util.Hashtable;
import java.util.TimeZone;

import com.vylo.midp.lcdui.DateFieldListener;
import com.vylo.midp.lcdui.GaugeListener;
import com.vylo.midp.lcdui.ImageItemListener;
import com.vylo.midp.lcdui.SpacerListener;
import com.vylo.midp.lcdui.StringItemListener;

// The simple item kinds, Gauge and DateField on a Form whose kind listeners
// record every call with its arguments ("  > " lines), between the steps
// that cause them. Dates print in GMT. In javax.microedition.lcdui to reach
// the package members; run by the name ItemKindCases.args gives.
public class ItemKindCases implements Runnable {
    interface Step {
        void run();
    }

    private static final Hashtable names = new Hashtable();
    private static final TimeZone GMT = TimeZone.getTimeZone("GMT");

    // 2009-02-13 10:37:12.345, 2009-02-13 20:00:00.000 and 1970-01-01 10:37:12.345, GMT.
    private static final long FRIDAY = 1234521432345L;
    private static final long FRIDAY_EVENING = 1234555200000L;
    private static final long EPOCH_MORNING = 38232345L;
    private static final long HOUR = 3600000L;

    private final Form form = new Form("items");

    public void run() {
        Recorder r = new Recorder();
        UiAccess.setStringItemListener(form, r);
        UiAccess.setImageItemListener(form, r);
        UiAccess.setSpacerListener(form, r);
        UiAccess.setGaugeListener(form, r);
        UiAccess.setDateFieldListener(form, r);
        stringItems();
        imageItems();
        spacers();
        gauges();
        dateFields();
        System.out.println("done");
    }

    // ---------------------------------------------------------------- StringItem

    private void stringItems() {
        System.out.println("-- StringItem");
        int[] badModes = {-1, 3};
        for (int i = 0; i < badModes.length; i++) {
            final int mode = badModes[i];
            step("new StringItem mode " + mode, new Step() {
                public void run() {
                    new StringItem("l", "t", mode);
                }
            });
        }
        final StringItem button = (StringItem) onForm(new StringItem("b", "text", Item.BUTTON), "button");
        final Command ok = new Command("Ok", Command.OK, 1);
        final Command more = new Command("More", Command.SCREEN, 2);
        step("button mode", new Step() {
            public void run() {
                System.out.println("  = " + button.getAppearanceMode());
            }
        });
        step("button.addCommand(Ok)", new Step() {
            public void run() {
                button.addCommand(ok);
                System.out.println("  = mode " + button.getAppearanceMode());
            }
        });
        step("button.addCommand(More)", new Step() {
            public void run() {
                button.addCommand(more);
            }
        });
        step("button.removeCommand(Ok), removeCommand(More)", new Step() {
            public void run() {
                button.removeCommand(ok);
                button.removeCommand(more);
                System.out.println("  = mode " + button.getAppearanceMode());
            }
        });
        final StringItem plain = (StringItem) onForm(new StringItem(null, "plain"), "plain");
        step("plain.setDefaultCommand(Ok)", new Step() {
            public void run() {
                plain.setDefaultCommand(ok);
            }
        });
        step("plain.setText, setFont", new Step() {
            public void run() {
                plain.setText("other");
                plain.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_LARGE));
                System.out.println("  = " + plain.getText() + ", bold " + plain.getFont().isBold());
            }
        });

        // A locked size drops SHRINK, EXPAND and VEXPAND from the current layout.
        final StringItem locked = new StringItem("locked", "text");
        locked.setLayout(Item.LAYOUT_SHRINK | Item.LAYOUT_EXPAND | Item.LAYOUT_VEXPAND | Item.LAYOUT_VSHRINK
                | Item.LAYOUT_NEWLINE_AFTER);
        onForm(locked, "locked");
        int[][] sizes = {{50, -1}, {60, -1}, {-1, -1}, {-1, 40}, {-1, -1}};
        for (int i = 0; i < sizes.length; i++) {
            final int w = sizes[i][0];
            final int h = sizes[i][1];
            step("locked.setPreferredSize(" + w + ", " + h + ")", new Step() {
                public void run() {
                    locked.setPreferredSize(w, h);
                    System.out.println("  = current 0x" + Integer.toHexString(locked.getCurrentLayout())
                            + ", layout 0x" + Integer.toHexString(locked.getLayout()));
                }
            });
        }
    }

    // ---------------------------------------------------------------- ImageItem

    private void imageItems() {
        System.out.println("-- ImageItem");
        final Image mutable = Image.createImage(4, 3);
        final Image still = Image.createImage(mutable);
        names.put(mutable, "mutable");
        names.put(still, "still");
        int[][] refused = {{0x8000, Item.PLAIN}, {4, Item.PLAIN}, {0, 3}, {0, -1}};
        for (int i = 0; i < refused.length; i++) {
            final int layout = refused[i][0];
            final int mode = refused[i][1];
            step("new ImageItem layout 0x" + Integer.toHexString(layout) + " mode " + mode, new Step() {
                public void run() {
                    new ImageItem("l", still, layout, "alt", mode);
                }
            });
        }
        final ImageItem item = new ImageItem("i", mutable, Item.LAYOUT_CENTER | Item.LAYOUT_NEWLINE_BEFORE, "alt",
                Item.HYPERLINK);
        onForm(item, "image");
        step("image fields", new Step() {
            public void run() {
                System.out.println("  = " + name(item.getImage()) + ", layout 0x" + Integer.toHexString(item.getLayout())
                        + ", " + item.getAltText() + ", mode " + item.getAppearanceMode());
            }
        });
        Image[] images = {still, still, mutable, mutable, null, null};
        for (int i = 0; i < images.length; i++) {
            final Image img = images[i];
            step("image.setImage(" + name(img) + ")", new Step() {
                public void run() {
                    item.setImage(img);
                    System.out.println("  = " + name(item.getImage()));
                }
            });
        }
        step("image.setAltText, addCommand, removeCommand", new Step() {
            public void run() {
                Command c = new Command("Go", Command.ITEM, 1);
                item.setAltText("other");
                item.addCommand(c);
                item.removeCommand(c);
            }
        });
    }

    // ---------------------------------------------------------------- Spacer

    private void spacers() {
        System.out.println("-- Spacer");
        int[][] refused = {{-1, 0}, {0, -1}};
        for (int i = 0; i < refused.length; i++) {
            final int w = refused[i][0];
            final int h = refused[i][1];
            step("new Spacer(" + w + ", " + h + ")", new Step() {
                public void run() {
                    new Spacer(w, h);
                }
            });
        }
        final Spacer wide = (Spacer) onForm(new Spacer(100000, 5), "wide");
        // Stored at the screen width: the same request again changes nothing.
        int[][] sizes = {{100000, 5}, {100000, 6}, {10, 100000}, {10, 100000}, {0, 0}};
        for (int i = 0; i < sizes.length; i++) {
            final int w = sizes[i][0];
            final int h = sizes[i][1];
            step("wide.setMinimumSize(" + w + ", " + h + ")", new Step() {
                public void run() {
                    wide.setMinimumSize(w, h);
                }
            });
        }
        Step[] refusals = {
            new Step() {
                public void run() {
                    wide.setLabel(null);
                }
            },
            new Step() {
                public void run() {
                    wide.setLabel("label");
                }
            },
            new Step() {
                public void run() {
                    wide.addCommand(new Command("Go", Command.ITEM, 1));
                }
            },
            new Step() {
                public void run() {
                    wide.setDefaultCommand(null);
                }
            },
            new Step() {
                public void run() {
                    wide.setMinimumSize(-1, 0);
                }
            },
        };
        String[] what = {"setLabel(null)", "setLabel(label)", "addCommand", "setDefaultCommand(null)",
                         "setMinimumSize(-1, 0)"};
        for (int i = 0; i < refusals.length; i++) {
            step("wide." + what[i], refusals[i]);
        }
        System.out.println("wide label " + wide.getLabel() + ", commands " + wide.getCommandCount());
    }

    // ---------------------------------------------------------------- Gauge

    private static final int SET_VALUE = 0;
    private static final int SET_MAX = 1;
    private static final int SET_INTERNAL = 2;

    private void gauges() {
        System.out.println("-- Gauge");
        // interactive (1 or 0), maximum, initial value
        int[][] made = {
            {1, 0, 0}, {1, -1, 0}, {1, 10, 20}, {1, 10, -5}, {0, 0, 0}, {0, -2, 0},
            {0, -1, 5}, {0, -1, -1}, {0, -1, 3}, {0, 1, 1},
        };
        for (int i = 0; i < made.length; i++) {
            final boolean interactive = made[i][0] == 1;
            final int max = made[i][1];
            final int initial = made[i][2];
            step("new Gauge(" + interactive + ", " + max + ", " + initial + ")", new Step() {
                public void run() {
                    Gauge g = new Gauge(null, interactive, max, initial);
                    System.out.println("  = value " + g.getValue() + ", max " + g.getMaxValue());
                }
            });
        }

        Gauge slider = (Gauge) onForm(new Gauge("slider", true, 100, 50), "slider");
        int[][] sliderSteps = {
            {SET_VALUE, 150}, {SET_VALUE, -3}, {SET_VALUE, 0}, {SET_VALUE, 50}, {SET_MAX, 10}, {SET_MAX, 10},
            {SET_MAX, 40}, {SET_MAX, -1}, {SET_MAX, 0}, {SET_INTERNAL, 25}, {SET_INTERNAL, 99},
        };
        gaugeSteps(slider, sliderSteps);
        Gauge progress = (Gauge) onForm(new Gauge("progress", false, 100, 50), "progress");
        int[][] progressSteps = {
            {SET_MAX, 10}, {SET_MAX, -1}, {SET_MAX, -1}, {SET_VALUE, Gauge.INCREMENTAL_UPDATING},
            {SET_VALUE, Gauge.INCREMENTAL_UPDATING}, {SET_VALUE, Gauge.CONTINUOUS_RUNNING},
            {SET_VALUE, Gauge.CONTINUOUS_RUNNING}, {SET_VALUE, 4}, {SET_VALUE, -1}, {SET_MAX, 20},
            {SET_VALUE, 15}, {SET_MAX, -1},
        };
        gaugeSteps(progress, progressSteps);

        // An Alert's indicator: no owner, and the Alert decides its looks.
        final Gauge indicator = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        names.put(indicator, "indicator");
        indicator.setAlert(new Alert("busy"));
        Step[] refusals = {
            new Step() {
                public void run() {
                    indicator.setLabel("label");
                }
            },
            new Step() {
                public void run() {
                    indicator.setLayout(Item.LAYOUT_CENTER);
                }
            },
            new Step() {
                public void run() {
                    indicator.setPreferredSize(-1, -1);
                }
            },
            new Step() {
                public void run() {
                    indicator.addCommand(new Command("Stop", Command.STOP, 1));
                }
            },
            new Step() {
                public void run() {
                    indicator.setDefaultCommand(null);
                }
            },
            new Step() {
                public void run() {
                    indicator.setItemCommandListener(null);
                }
            },
            new Step() {
                public void run() {
                    indicator.setValue(Gauge.INCREMENTAL_IDLE);
                    System.out.println("  = value " + indicator.getValue());
                }
            },
            new Step() {
                public void run() {
                    indicator.notifyStateChanged();  // no Form, and an Alert has no item state listener
                    System.out.println("  = told nobody");
                }
            },
            new Step() {
                public void run() {
                    indicator.setAlert(null);
                    indicator.setLabel("free");
                    System.out.println("  = label " + indicator.getLabel() + ", inside " + indicator.isInsideAlert());
                }
            },
        };
        String[] what = {"setLabel", "setLayout", "setPreferredSize", "addCommand", "setDefaultCommand(null)",
                         "setItemCommandListener(null)", "setValue", "notifyStateChanged",
                         "setAlert(null), setLabel"};
        System.out.println("indicator inside " + indicator.isInsideAlert());
        for (int i = 0; i < refusals.length; i++) {
            step("indicator." + what[i], refusals[i]);
        }
    }

    private void gaugeSteps(final Gauge g, int[][] steps) {
        for (int i = 0; i < steps.length; i++) {
            final int op = steps[i][0];
            final int arg = steps[i][1];
            String call = op == SET_VALUE ? "setValue" : op == SET_MAX ? "setMaxValue" : "setValueInternal";
            step(name(g) + "." + call + "(" + arg + ")", new Step() {
                public void run() {
                    if (op == SET_VALUE) {
                        g.setValue(arg);
                    } else if (op == SET_MAX) {
                        g.setMaxValue(arg);
                    } else {
                        g.setValueInternal(arg);
                    }
                    System.out.println("  = value " + g.getValue() + ", max " + g.getMaxValue());
                }
            });
        }
    }

    // ---------------------------------------------------------------- DateField

    private void dateFields() {
        System.out.println("-- DateField");
        int[] badModes = {0, 4};
        for (int i = 0; i < badModes.length; i++) {
            final int mode = badModes[i];
            step("new DateField mode " + mode, new Step() {
                public void run() {
                    new DateField("d", mode);
                }
            });
            step("setInputMode(" + mode + ")", new Step() {
                public void run() {
                    new DateField("d", DateField.DATE).setInputMode(mode);
                }
            });
        }
        System.out.println("new DateField: " + show(new DateField("d", DateField.DATE_TIME).getDate()));

        // Each field cuts the same instants in its own mode and zone.
        DateField[] fields = {
            field("date", DateField.DATE, "GMT"),
            field("date+0530", DateField.DATE, "GMT+05:30"),
            field("date-0800", DateField.DATE, "GMT-08:00"),
            field("dateTime", DateField.DATE_TIME, "GMT"),
            field("time", DateField.TIME, "GMT"),
            field("time+0530", DateField.TIME, "GMT+05:30"),
        };
        long[] instants = {FRIDAY, FRIDAY_EVENING, EPOCH_MORNING};
        for (int i = 0; i < instants.length; i++) {
            for (int k = 0; k < fields.length; k++) {
                setDate(fields[k], new Date(instants[i]));
            }
        }

        // Mode changes re-apply the value; a cleared field keeps its calendar.
        final DateField dateTime = fields[3];
        setDate(dateTime, new Date(FRIDAY));
        int[] modes = {DateField.DATE, DateField.DATE_TIME, DateField.TIME};
        for (int i = 0; i < modes.length; i++) {
            setInputMode(dateTime, modes[i]);
        }
        final DateField other = field("other", DateField.DATE_TIME, "GMT");
        setDate(other, new Date(FRIDAY));
        setInputMode(other, DateField.TIME);
        setDate(other, new Date(FRIDAY));
        setDate(other, null);
        setInputMode(other, DateField.DATE_TIME);
        step("other.setDateInternal(" + show(new Date(FRIDAY)) + ")", new Step() {
            public void run() {
                other.setDateInternal(new Date(FRIDAY));
                System.out.println("  = " + show(other.getDate()));
            }
        });

        // A time counts only when it is not more than a day ahead of now.
        long now = System.currentTimeMillis();
        long[] times = {Long.MIN_VALUE, now - 1000L * 24 * HOUR, now + 23 * HOUR, now + 25 * HOUR, now + 72 * HOUR};
        String[] timeNames = {"the earliest date", "a thousand days ago", "23 hours ahead", "25 hours ahead",
                              "3 days ahead"};
        for (int i = 0; i < times.length; i++) {
            DateField time = new DateField("t", DateField.TIME, TimeZone.getTimeZone("GMT+05:30"));
            time.setDate(new Date(times[i]));
            Date got = time.getDate();
            StringBuffer line = new StringBuffer("TIME ").append(timeNames[i]).append(": ");
            if (got == null) {
                line.append("null");
            } else {
                Calendar c = Calendar.getInstance(TimeZone.getTimeZone("GMT+05:30"));
                c.setTime(got);
                line.append(c.get(Calendar.YEAR)).append('-').append(c.get(Calendar.MONTH) + 1).append('-')
                    .append(c.get(Calendar.DAY_OF_MONTH)).append(" local, seconds ").append(c.get(Calendar.SECOND))
                    .append(", ms ").append(c.get(Calendar.MILLISECOND));
            }
            System.out.println(line.toString());
        }
    }

    private DateField field(String name, int mode, String zone) {
        return (DateField) onForm(new DateField(name, mode, TimeZone.getTimeZone(zone)), name);
    }

    private static void setDate(final DateField f, final Date d) {
        step(name(f) + ".setDate(" + show(d) + ")", new Step() {
            public void run() {
                f.setDate(d);
                System.out.println("  = " + show(f.getDate()));
            }
        });
    }

    private static void setInputMode(final DateField f, final int mode) {
        step(name(f) + ".setInputMode(" + mode + ")", new Step() {
            public void run() {
                f.setInputMode(mode);
                System.out.println("  = " + show(f.getDate()) + ", mode " + f.getInputMode());
            }
        });
    }

    // ---------------------------------------------------------------- helpers

    private Item onForm(Item item, String name) {
        names.put(item, name);
        System.out.println("append " + name);
        form.append(item);
        return item;
    }

    private static void step(String title, Step s) {
        System.out.println(title);
        try {
            s.run();
        } catch (RuntimeException e) {
            String n = e.getClass().getName();
            System.out.println("  ! " + n.substring(n.lastIndexOf('.') + 1));
        }
    }

    static String name(Object o) {
        if (o == null) {
            return "null";
        }
        String n = (String) names.get(o);
        if (n != null) {
            return n;
        }
        if (o instanceof Image) {
            Image img = (Image) o;
            return (img.isMutable() ? "new mutable " : "new immutable ") + img.getWidth() + "x" + img.getHeight();
        }
        return o.getClass().getName();
    }

    static String show(Date d) {
        if (d == null) {
            return "null";
        }
        Calendar c = Calendar.getInstance(GMT);
        c.setTime(d);
        StringBuffer b = new StringBuffer();
        b.append(c.get(Calendar.YEAR)).append('-');
        two(b, c.get(Calendar.MONTH) + 1).append('-');
        two(b, c.get(Calendar.DAY_OF_MONTH)).append(' ');
        two(b, c.get(Calendar.HOUR_OF_DAY)).append(':');
        two(b, c.get(Calendar.MINUTE)).append(':');
        two(b, c.get(Calendar.SECOND)).append('.');
        int ms = c.get(Calendar.MILLISECOND);
        b.append(ms < 100 ? "0" : "").append(ms < 10 ? "0" : "").append(ms);
        return b.toString();
    }

    private static StringBuffer two(StringBuffer b, int n) {
        return b.append(n < 10 ? "0" : "").append(n);
    }

    // Prints every call of the kind listeners with its arguments.
    static final class Recorder
            implements StringItemListener, ImageItemListener, SpacerListener, GaugeListener, DateFieldListener {
        private static void tell(String text) {
            System.out.println("  > " + text);
        }

        public void addCommand(Item item, Command c) {
            tell("addCommand " + name(item) + " " + c.getLabel());
        }

        public void removeCommand(Item item, Command c) {
            tell("removeCommand " + name(item) + " " + c.getLabel());
        }

        public void setDefaultCommand(Item item, Command c) {
            tell("setDefaultCommand " + name(item) + " " + (c == null ? "null" : c.getLabel()));
        }

        public void setLabel(Item item, String label) {
            tell("setLabel " + name(item) + " " + label);
        }

        public void layoutChanged(Item item, int currentLayout) {
            tell("layoutChanged " + name(item) + " 0x" + Integer.toHexString(currentLayout));
        }

        public void setPreferredSize(Item item, int width, int height) {
            tell("setPreferredSize " + name(item) + " " + width + " " + height);
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
            tell("setItemCommandListener " + name(item) + " " + (listener == null ? "null" : "a listener"));
        }

        public void setText(StringItem item, String text) {
            tell("setText " + name(item) + " " + text);
        }

        public void setFont(StringItem item, Font font) {
            tell("setFont " + name(item) + " " + (font == null ? "null" : "style " + font.getStyle()));
        }

        public void appearanceChanged(StringItem item, int shownMode) {
            tell("appearanceChanged " + name(item) + " " + shownMode);
        }

        public void setAltText(ImageItem item, String text) {
            tell("setAltText " + name(item) + " " + text);
        }

        public void setImage(ImageItem item, Image copy) {
            tell("setImage " + name(item) + " " + name(copy));
        }

        public void appearanceChanged(ImageItem item, int shownMode) {
            tell("appearanceChanged " + name(item) + " " + shownMode);
        }

        public void setMinimumSize(Spacer spacer, int width, int height) {
            tell("setMinimumSize " + name(spacer) + " " + width + " " + height);
        }

        public void setMaxValue(Gauge gauge, int maximum, int value) {
            tell("setMaxValue " + name(gauge) + " " + maximum + " " + value);
        }

        public void setValue(Gauge gauge, int value) {
            tell("setValue " + name(gauge) + " " + value);
        }

        public void setInputMode(DateField field, int mode, Date date) {
            tell("setInputMode " + name(field) + " " + mode + " " + show(date));
        }

        public void setDate(DateField field, Date date) {
            tell("setDate " + name(field) + " " + show(date));
        }
    }
}
