// Particles moved by their velocities, bouncing off the walls of a box:
// field reads and writes through objects taken from an array.
public final class ParticlesKernel extends Kernel {
    static final class Particle {
        int x;
        int y;
        int vx;
        int vy;
    }

    public int run(int n) {
        Particle[] ps = new Particle[32];
        for (int i = 0; i < 32; i++) {
            Particle p = new Particle();
            p.x = i * 37 % 1000;
            p.y = i * 91 % 1000;
            p.vx = i % 7 - 3;
            p.vy = i % 5 - 2;
            ps[i] = p;
        }
        int bounces = 0;
        for (int step = 0; step < n; step++) {
            for (int i = 0; i < ps.length; i++) {
                Particle p = ps[i];
                p.x += p.vx;
                p.y += p.vy;
                if (p.x < 0 || p.x >= 1000) {
                    p.vx = -p.vx;
                    p.x += 2 * p.vx;
                    bounces++;
                }
                if (p.y < 0 || p.y >= 1000) {
                    p.vy = -p.vy;
                    p.y += 2 * p.vy;
                    bounces++;
                }
            }
        }
        int sum = bounces;
        for (int i = 0; i < ps.length; i++) {
            sum = sum * 31 + ps[i].x * 1009 + ps[i].y;
        }
        return sum;
    }
}
