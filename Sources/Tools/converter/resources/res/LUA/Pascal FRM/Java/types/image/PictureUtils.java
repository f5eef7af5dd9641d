package image;

public class PictureUtils {
    // resource 140
}
