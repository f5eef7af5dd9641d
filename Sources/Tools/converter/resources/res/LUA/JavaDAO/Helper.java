package JavaDAO;

public class Helper {
    // resource 179
}
