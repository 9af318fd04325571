package javax.microedition.pim;

import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;

import com.vylo.pim.PIMImpl;

public abstract class PIM {
    public static final int CONTACT_LIST = 1;
    public static final int EVENT_LIST = 2;
    public static final int TODO_LIST = 3;
    public static final int READ_ONLY = 1;
    public static final int WRITE_ONLY = 2;
    public static final int READ_WRITE = 3;

    // Made on first use: a subclass made while this class initialises would
    // meet it half done.
    private static PIM instance;

    protected PIM() {
    }

    public static synchronized PIM getInstance() {
        if (instance == null) {
            instance = new PIMImpl();
        }
        return instance;
    }

    public abstract PIMList openPIMList(int pimListType, int mode) throws PIMException;

    public abstract PIMList openPIMList(int pimListType, int mode, String name) throws PIMException;

    public abstract String[] listPIMLists(int pimListType);

    public abstract PIMItem[] fromSerialFormat(InputStream is, String enc)
        throws PIMException, UnsupportedEncodingException;

    public abstract void toSerialFormat(PIMItem item, OutputStream os, String enc, String dataFormat)
        throws PIMException, UnsupportedEncodingException;

    public abstract String[] supportedSerialFormats(int pimListType);
}
