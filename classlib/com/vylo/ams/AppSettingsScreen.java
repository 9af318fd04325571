package com.vylo.ams;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;

import com.vylo.util.I18nText;

// The settings pages of one installed suite, opened from the manager's
// list. One page exists (the permission modes); the page commands let the
// user go from one page to another, and the manager's Back leaves them.
public abstract class AppSettingsScreen {
    // The manager that opened the pages and the suite they edit.
    static Manager manager;
    static SuiteEntry suite;
    static final Command permissionsCommand = I18nText.command(251, 147, Command.SCREEN, 1);
    // Every page, in the order they are offered.
    static final Command[] settingsCommands = {permissionsCommand};

    final Command saveCommand = I18nText.command(219, 1, Command.SCREEN, 1);

    // The first page of a suite's settings.
    public static void show(Manager m, SuiteEntry s) {
        manager = m;
        suite = s;
        open(permissionsCommand);
    }

    // Opens the page of a page command; false for any other command.
    static boolean open(Command c) {
        if (c == permissionsCommand) {
            new PermissionSettingsForm(-1, c).show();
            return true;
        }
        return false;
    }

    // The other pages' commands, then the manager's Back.
    static void addCommands(Command current, Displayable screen) {
        for (int i = 0; i < settingsCommands.length; i++) {
            if (settingsCommands[i] != current) {
                screen.addCommand(settingsCommands[i]);
            }
        }
        screen.addCommand(manager.backCommand);
    }
}
