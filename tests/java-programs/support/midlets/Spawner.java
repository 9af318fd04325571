package midlets;

import com.vylo.ams.RunnerProbe;

// Fills the task table past its first five slots, then leaves it.
public class Spawner extends Recorded {
    protected void started() {
        String[] tags = {"B", "C", "D", "E"};
        Quiet[] made = new Quiet[tags.length];
        for (int i = 0; i < tags.length; i++) {
            made[i] = new Quiet(tags[i]);
        }
        say("tasks: " + RunnerProbe.tasks(false) + "; capacity " + RunnerProbe.capacity());
        notifyDestroyed();
        say("after notifyDestroyed: " + RunnerProbe.tasks(false));
        for (int i = 0; i < made.length; i++) {
            made[i].end();
        }
    }
}
