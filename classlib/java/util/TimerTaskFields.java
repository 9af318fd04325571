package java.util;

import com.vylo.util.TimerTaskAccess;

// The one way from the timer thread, outside this package, to a task's fields.
final class TimerTaskFields extends TimerTaskAccess {
    public long nextTime(TimerTask task) {
        return task.nextTime;
    }

    public TimerTask next(TimerTask task) {
        return task.next;
    }

    public void setNext(TimerTask task, TimerTask next) {
        task.next = next;
    }

    public boolean startRun(TimerTask task, long now) {
        synchronized (task.lock) {
            if (task.cancelled != 0) {
                return false;
            }
            task.scheduledTime = task.nextTime;
            if (task.period >= 0) {
                task.nextTime = task.period + (task.fixedRate != 0 ? task.nextTime : now);
            } else {
                task.cancelled = 1;
            }
            return true;
        }
    }

    public boolean isCancelled(TimerTask task) {
        synchronized (task.lock) {
            return task.cancelled != 0;
        }
    }
}
