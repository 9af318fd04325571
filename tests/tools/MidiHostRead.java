import java.io.File;
import javax.sound.midi.MetaMessage;
import javax.sound.midi.MidiEvent;
import javax.sound.midi.MidiSystem;
import javax.sound.midi.Sequence;
import javax.sound.midi.ShortMessage;
import javax.sound.midi.Track;

// The host JVM's reading of a MIDI file, for tests/tools/midi_tools_check.sh:
// the file type, division and resolution, then per track its channel
// events and meta events with their ticks.
public class MidiHostRead {
    public static void main(String[] args) throws Exception {
        File file = new File(args[0]);
        Sequence sequence = MidiSystem.getSequence(file);
        System.out.println("type " + MidiSystem.getMidiFileFormat(file).getType() + " division "
                + sequence.getDivisionType() + " resolution " + sequence.getResolution());
        Track[] tracks = sequence.getTracks();
        for (int t = 0; t < tracks.length; t++) {
            for (int i = 0; i < tracks[t].size(); i++) {
                MidiEvent event = tracks[t].get(i);
                if (event.getMessage() instanceof ShortMessage) {
                    ShortMessage m = (ShortMessage) event.getMessage();
                    System.out.println("event " + t + " " + event.getTick() + " " + m.getCommand() + " " + m.getData1()
                            + " " + m.getData2());
                } else if (event.getMessage() instanceof MetaMessage) {
                    MetaMessage m = (MetaMessage) event.getMessage();
                    System.out.println("meta " + t + " " + event.getTick() + " " + m.getType() + " "
                            + new String(m.getData(), "ISO-8859-1"));
                }
            }
        }
    }
}
