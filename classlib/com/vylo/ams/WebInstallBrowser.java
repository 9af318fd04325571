package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.util.Vector;

import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;

import com.vylo.util.I18nText;

// A small link browser for finding suites on web pages: lists a page's
// descriptors, archives and further pages, follows pages with a history,
// and installs the chosen suite with an install job. Each load runs on a
// thread of its own; commands come on the display event thread.
public final class WebInstallBrowser implements Runnable, CommandListener {
    private final Manager manager;
    private String url;
    private final Vector history = new Vector(10);
    private List list;
    private Vector links = new Vector();
    private final Command select = I18nText.command(236, 19, Command.SCREEN, 1);
    private volatile boolean cancelled;
    // The load's connection and its input: closing both ends a load. The
    // reader over the input is never closed from here, as its close waits
    // for the lock that the blocked read holds.
    private volatile StreamConnection connection;
    private volatile InputStream input;
    // The form shown while a page loads; its commands cancel the load.
    private Form progress;
    // Only the newest load may show its result.
    private Thread loader;

    public WebInstallBrowser(Manager manager, String url) {
        this.manager = manager;
        this.url = url;
    }

    // Shows the loading form and loads `url` on a new thread.
    void start() {
        progress = manager.progressForm(I18nText.text(118), url, null);
        progress.setCommandListener(this);
        manager.show(progress);
        cancelled = false;
        connection = null;
        input = null;
        loader = new Thread(this);
        loader.start();
    }

    public void run() {
        String failure = null;
        Vector found = null;
        StreamConnection c = null;
        InputStream in = null;
        try {
            // Each part is published before the cancel flag is looked at, so
            // a cancel either sees it to close or is seen here.
            c = (StreamConnection) Connector.open(url, Connector.READ);
            connection = c;
            checkCancelled();
            in = c.openInputStream();
            input = in;
            checkCancelled();
            found = PageLinks.read(new InputStreamReader(in, "ISO8859_1"), url);
        } catch (IllegalArgumentException e) {
            failure = I18nText.text(129);
        } catch (IOException e) {
            failure = I18nText.text(129);
        } catch (Throwable t) {
            failure = I18nText.textArg(82, t.toString());
        } finally {
            close(c, in);
        }
        synchronized (this) {
            if (cancelled || loader != Thread.currentThread()) {
                return;
            }
        }
        if (failure == null && found.size() == 0) {
            failure = I18nText.text(128);
        }
        if (failure != null) {
            Alert alert = new Alert(I18nText.text(49), failure, null, AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            manager.showScreen(alert);
            return;
        }
        showLinks(found);
    }

    private void showLinks(Vector found) {
        links = found;
        list = new List(I18nText.text(127), List.IMPLICIT);
        for (int i = 1; i < found.size(); i += 2) {
            list.append((String) found.elementAt(i), null);
        }
        list.addCommand(manager.backCommand);
        list.addCommand(select);
        list.setCommandListener(this);
        manager.show(list);
    }

    public void commandAction(Command c, Displayable d) {
        if (d == list && (c == select || c == List.SELECT_COMMAND)) {
            open(list.getSelectedIndex());
        } else if (d == list && c == manager.backCommand) {
            if (history.isEmpty()) {
                manager.showList();
            } else {
                url = (String) history.lastElement();
                history.removeElementAt(history.size() - 1);
                start();
            }
        } else if (d == progress) {
            cancel();
        }
    }

    private void open(int index) {
        if (index < 0) {
            return;
        }
        String href = (String) links.elementAt(2 * index);
        String text = (String) links.elementAt(2 * index + 1);
        String target = PageLinks.resolve(href, url);
        if (PageLinks.isPage(target)) {
            history.addElement(url);
            url = target;
            start();
        } else {
            InstallJob.start(manager, manager.display, text, new InstallRequest(target, false, 2));
        }
    }

    private void cancel() {
        synchronized (this) {
            cancelled = true;
        }
        manager.errorAlert(I18nText.text(58), null);
        close(connection, input);
    }

    private void checkCancelled() throws IOException {
        if (cancelled) {
            throw new IOException();
        }
    }

    // The connection first, so that closing the input then closes the
    // socket and wakes a read waiting on it.
    private static void close(StreamConnection c, InputStream in) {
        try {
            if (c != null) {
                c.close();
            }
        } catch (IOException e) {
            // closing only ends the load
        }
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            // as above
        }
    }
}
