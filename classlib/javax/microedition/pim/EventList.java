package javax.microedition.pim;

import java.util.Enumeration;

public interface EventList extends PIMList {
    public static final int STARTING = 0;
    public static final int ENDING = 1;
    public static final int OCCURRING = 2;

    public Event createEvent();

    public Event importEvent(Event item);

    public void removeEvent(Event item) throws PIMException;

    public Enumeration items(int searchType, long startDate, long endDate, boolean initialEventOnly)
        throws PIMException;

    public int[] getSupportedRepeatRuleFields(int frequency);
}
