package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.ConnectionNotFoundException;

import com.vylo.security.PermissionSet;

// The push registrations of a suite being installed ("MIDlet-Push-" + n):
// temporary until the commit, each checked against the suite's permission
// set. Failures become install errors with their status reports.
final class InstallPush {
    private InstallPush() {
    }

    static void register(Installer installer, InstallRequest r, PermissionSet set, StringBuffer prompts)
            throws InstallException {
        String connection = null;
        try {
            dropStale();
            boolean wasEmpty = prompts.length() == 0;
            JadProperties d = r.descriptor;
            for (int n = 1;; n++) {
                String value = d.getProperty("MIDlet-Push-" + n);
                if (value == null) {
                    break;
                }
                String[] fields = Main.split(value, 3);
                connection = fields[0];
                String className = fields[1];
                if (!declaresMidlet(d, className)) {
                    installer.sendStatus(11, false);
                    throw new InstallException(51, "No MIDlet \"" + className + "\" found.");
                }
                PushRegistryImpl.registerConnection(connection, fields[2], className, r.storageName,
                        r.signed ? 1 : 0, false);
                decide(set, PermissionSet.permissionForUrl(connection), wasEmpty ? prompts : null);
                decide(set, PushRegistryImpl.PUSH_PERMISSION, null);
            }
            if (wasEmpty && prompts.length() > 0) {
                addOnce(prompts, PermissionSet.shortName(PushRegistryImpl.PUSH_PERMISSION));
            }
        } catch (InstallException e) {
            throw e;
        } catch (SecurityException e) {
            installer.sendStatus(10, false);
            throw new InstallException(52, e.getMessage());
        } catch (IllegalArgumentException e) {
            installer.sendStatus(11, false);
            throw new InstallException(49, connection);
        } catch (ConnectionNotFoundException e) {
            installer.sendStatus(11, false);
            throw new InstallException(50, connection);
        } catch (IOException e) {
            installer.sendStatus(11, false);
            throw new InstallException(48, connection);
        }
    }

    // A denial throws; the short name of an allowed or asking permission
    // goes into prompts when given.
    private static void decide(PermissionSet set, String permission, StringBuffer prompts) {
        PermissionSet.decide(set.getState(permission));
        if (prompts != null) {
            addOnce(prompts, PermissionSet.shortName(permission));
        }
    }

    private static void addOnce(StringBuffer prompts, String shortName) {
        if (("\n" + prompts.toString()).indexOf("\n" + shortName + "\n") < 0) {
            prompts.append(shortName).append('\n');
        }
    }

    private static boolean declaresMidlet(JadProperties d, String className) {
        for (int k = 1;; k++) {
            String value = d.getProperty("MIDlet-" + k);
            if (value == null) {
                return false;
            }
            String declared = Main.split(value, 3)[2];
            if (declared != null && declared.equals(className)) {
                return true;
            }
        }
    }

    // Registrations whose owner the registry no longer lists (a removal
    // cut short) go. A registry not read whole says nothing about them.
    static void dropStale() {
        if (SuiteRegistry.root == null || SuiteRegistry.isPartial()) {
            return;
        }
        String[] owners = PushRegistryImpl.listOwners();
        for (int i = 0; i < owners.length; i++) {
            if (owners[i] != null && SuiteRegistry.find(owners[i]) == null) {
                PushRegistryImpl.removeSuite(owners[i]);
            }
        }
    }
}
